// The texts of the boxes that report a failed set-up or teardown step of the demo window,
// named by the step. The window code shows them and the shell tests expect them from here.
#pragma once

namespace FailureText {

// Set-up, in the order of the steps.
inline constexpr char StartVideo[] = "Failed to register the window class!";
inline constexpr char SwitchDisplay[] = "Unable to switch to fullscreen!";
inline constexpr char OpenWindow[] = "Unable to create window!";
inline constexpr char CreateGLContext[] = "Unable to create an OpenGL rendering context";
inline constexpr char ActivateGLContext[] = "Unable to activate OpenGL rendering context";

// Teardown, in the order of the steps.
inline constexpr char DetachGLContext[] = "Release of DC and RC failed!";
inline constexpr char DeleteGLContext[] = "Release of rendering context failed!";
inline constexpr char CloseWindow[] = "Unable to destroy window!";

// The caption of every such box, shown with the error icon.
inline constexpr char Caption[] = "Error";

}  // namespace FailureText
