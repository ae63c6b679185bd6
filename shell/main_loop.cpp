// The event-and-frame loop and the smoothed demo clock that every picture depends on.
#include "shell/main_loop.h"

#include "effects/frame.h"
#include "platform/platform.h"
#include "shell/demo_window.h"
#include "shell/music.h"

std::int32_t ElapsedMs;
std::int32_t FrameCount;
std::uint8_t Keys[256];

namespace {

// Each frame closes half of the distance to the real elapsed time, so the clock never
// runs backwards nor ahead of real time.
void AdvanceClock(std::uint32_t startTick) {
  const auto raw = static_cast<std::int32_t>(ReadTicks() - startTick);
  ElapsedMs = static_cast<std::int32_t>((std::int64_t{ElapsedMs} + raw) / 2);
}

}  // namespace

int RunDemo() {
  if (!OpenDemoWindow(800, 600, true, 32)) return 0;
  StartMusic();
  const std::uint32_t startTick = ReadTicks();

  bool done = false;
  while (!done) {
    // Every waiting event is handled, one per pass, before the next frame is drawn.
    Event event;
    if (PollEvent(event)) {
      if (!HandleWindowEvent(event)) done = true;
      continue;
    }
    ++FrameCount;
    AdvanceClock(startTick);
    RenderFrame(ElapsedMs);
    SwapBuffers();
    if (Keys[KeyEscape] != 0) done = true;
    if (ElapsedMs > RunEndMs) done = true;
  }

  CloseDemoWindow(false);
  StopMusic();
  return 1;
}
