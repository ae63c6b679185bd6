// The demo window with its GL context, and the handling of its events: the key table, the
// close request, the viewport and the caption.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shell/demo_run.h"

// What the demo window holds of the platform beside its context (context/demo_context.h),
// for the teardown to give back.
struct DemoWindowParts {
  bool video;
};
extern DemoWindowParts WindowParts;

bool OpenDemoWindow(std::int32_t width, std::int32_t height, bool fullscreen, std::int32_t bits);
// The window of the scaled picture, in device pixels, on the system's screen of that number:
// over the screen at its own mode (fullscreen) or resizable (width x height). False after a
// failure has been reported, as for OpenDemoWindow.
bool OpenScaledWindow(std::int32_t width, std::int32_t height, bool fullscreen,
                      std::int32_t screen);
void CloseDemoWindow(bool fullscreen);
// Feeds the event into the run's keys and caption, or the viewport (the scaled picture's size,
// taken on by the next frame); false when the event asks the run to end.
bool HandleWindowEvent(DemoRun& run, const Event& event);

// The window title with the frame rate and the demo time, as the caption tick writes it.
inline constexpr int CaptionCapacity = 64;
void FormatCaption(char (&text)[CaptionCapacity], std::int32_t fps, std::int32_t elapsedMs);
