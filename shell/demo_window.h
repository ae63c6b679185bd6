// The demo window, its GL context, the viewport and the window procedure.
#pragma once

#include <cstdint>

#include "shell/platform.h"

extern WindowRef WindowHandle;
extern DeviceRef WindowDC;
extern ContextRef GLContext;
extern std::uintptr_t InstanceHandle;

bool OpenDemoWindow(std::int32_t width, std::int32_t height, bool fullscreen, std::int32_t bits);
void CloseDemoWindow(bool fullscreen);
void ResizeViewport(std::int32_t width, std::int32_t height);
std::intptr_t DemoWindowProc(WindowRef window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);
// The window title with the frame rate and the demo time, as the timer writes it.
inline constexpr int CaptionCapacity = 64;
void FormatCaption(char (&text)[CaptionCapacity], std::int32_t fps, std::int32_t elapsedMs);
