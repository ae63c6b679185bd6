// The texts of the boxes that report a failed set-up or teardown step of the demo window,
// named by the step. The window code shows them and the shell tests expect them from here.
#pragma once

namespace FailureText {

// Set-up, in the order of the steps.
inline constexpr char StartVideo[] = "Failed to register the window class!";
inline constexpr char SwitchDisplay[] = "Unable to switch to fullscreen!";
inline constexpr char NoScreen[] = "There is no screen of that number!";
inline constexpr char OpenWindow[] = "Unable to create window!";
// The device context and pixel format steps are Windows' own.
inline constexpr char DeviceContext[] = "Unable to get a device context!";
inline constexpr char ChoosePixelFormat[] = "Unable to find a suitable pixel format";
inline constexpr char SetPixelFormat[] = "Unable to set the pixel format";
inline constexpr char CreateGLContext[] = "Unable to create an OpenGL rendering context";
inline constexpr char ActivateGLContext[] = "Unable to activate OpenGL rendering context";

// Teardown, in the order of the steps.
inline constexpr char DetachGLContext[] = "Release of DC and RC failed!";
inline constexpr char DeleteGLContext[] = "Release of rendering context failed!";
inline constexpr char ReleaseDeviceContext[] = "Release of device context failed!";
inline constexpr char CloseWindow[] = "Unable to destroy window!";
inline constexpr char StopVideo[] = "Unable to unregister window class!";

// The caption of every such box, shown with the error icon.
inline constexpr char Caption[] = "Error";

}  // namespace FailureText
