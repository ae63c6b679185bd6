// The window with its GL context that every GL user of the demo makes, the demo and the
// recorder alike: its title, its format, the state and assets every frame is drawn with, and
// the one close that gives it back.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The steps of the opening, in their order; Ready when all of them succeeded.
enum class DemoContextStep { OpenWindow, CreateGLContext, MakeGLContextCurrent, Ready };

// The steps of the close, in their order.
enum class DemoContextRelease {
  DetachGLContext,
  DeleteGLContext,
  ReleaseDeviceContext,
  CloseWindow
};

// What the context holds of the platform, for the close to give back.
struct DemoContextParts {
  bool window;
  bool glContext;
};
extern DemoContextParts ContextParts;

inline constexpr char DemoTitle[] = "64K Demo";
inline constexpr std::int32_t DemoColorBits = 32;

// Opens the window of width x height titled DemoTitle (fullscreen: borderless, over the
// switched display), creates its GL context (double-buffered, colorBits deep, with a 16-bit
// depth buffer) and makes it current. Returns the step that failed, or Ready; what the steps
// before a failed one made is left for CloseDemoContext. Where the system makes the context
// in steps, failedContextStep names the one that failed.
DemoContextStep OpenDemoContext(std::int32_t width, std::int32_t height, bool fullscreen,
                                std::int32_t colorBits, GLContextStep* failedContextStep = nullptr);
// On the current context: the viewport and projection of width x height, the fixed render
// state and every asset.
void PrepareDemoContext(std::int32_t width, std::int32_t height);
// Gives back what the opening made, in reverse order. Every step runs; one that fails is
// handed to failed as it fails (when given). Without a context there is nothing to detach or
// delete.
void CloseDemoContext(void (*failed)(DemoContextRelease) = nullptr);
