// The window with its GL context that every GL user of the demo makes, the demo and the
// recorder alike: its title, its format, and the state and assets every frame is drawn with.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The steps of the opening, in their order; Ready when all of them succeeded.
enum class DemoContextStep { OpenWindow, CreateGLContext, MakeGLContextCurrent, Ready };

inline constexpr char DemoTitle[] = "64K Demo";
inline constexpr std::int32_t DemoColorBits = 32;

// Opens the window of width x height titled DemoTitle (fullscreen: borderless, over the
// switched display), creates its GL context (double-buffered, colorBits deep, with a 16-bit
// depth buffer) and makes it current, calls whenCurrent when there is one, and then sets the
// viewport and projection, the fixed render state and every asset. Returns the step that
// failed, or Ready; what the steps before a failed one made is the caller's to give back.
// Where the system makes the context in steps, failedContextStep names the one that failed.
DemoContextStep OpenDemoContext(std::int32_t width, std::int32_t height, bool fullscreen,
                                std::int32_t colorBits, void (*whenCurrent)(),
                                GLContextStep* failedContextStep = nullptr);
