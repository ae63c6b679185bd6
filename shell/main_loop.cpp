// The run frame by frame, the smoothed demo clock that every picture depends on, and the
// desktop's loop that drives it.
#include "shell/main_loop.h"

#include "context/demo_context.h"
#include "context/picture.h"
#include "effects/timeline.h"
#include "platform/platform.h"
#include "shell/demo_window.h"
#include "shell/music.h"

namespace {

// Each frame closes half of the distance to the real elapsed time, so the clock never
// runs backwards nor ahead of real time.
void AdvanceClock(DemoRun& run, std::uint32_t ticks) {
  const auto raw = static_cast<std::int32_t>(ticks - run.startTick);
  run.elapsedMs = static_cast<std::int32_t>((std::int64_t{run.elapsedMs} + raw) / 2);
}

}  // namespace

bool StartDemo(DemoRun& run, const DemoScreen& screen) {
  run = DemoRun{};
  run.scaledPicture = screen.use != ScreenUse::AsMade;
  run.fullscreen = screen.use == ScreenUse::Screen;
  run.windowWidth = screen.width;
  run.windowHeight = screen.height;
  // The soundtrack's synth is made while the window opens; a run that cannot open its
  // window frees it again.
  PreloadSoundtrack();
  if (!(run.scaledPicture
            ? OpenScaledWindow(screen.width, screen.height, run.fullscreen, screen.screen)
            : OpenDemoWindow(800, 600, true, DemoColorBits))) {
    StopMusic();
    return false;
  }
  StartMusic();
  run.startTick = ReadTicks();
  return true;
}

bool DemoFrame(DemoRun& run, std::uint32_t ticks) {
  // Every waiting event is handled before the frame is drawn.
  Event event;
  while (PollEvent(event))
    if (!HandleWindowEvent(run, event)) return false;
  if (run.resized) {
    if (run.scaledPicture)
      SetPictureOutput(run.drawableWidth, run.drawableHeight);
    else
      ResizeViewport(run.drawableWidth, run.drawableHeight);
    run.resized = false;
  }
  ++run.frameCount;
  AdvanceClock(run, ticks);
  RenderFrame(run.elapsedMs);
  SwapBuffers();
  // The frame just drawn stays on screen while the run ends.
  return run.keys[KeyEscape] == 0 && run.elapsedMs <= RunEndMs;
}

void StopDemo(DemoRun&) {
  CloseDemoWindow(false);
  StopMusic();
}

int RunDemo(const DemoScreen& screen) {
  DemoRun run;
  if (!StartDemo(run, screen)) return 0;
  while (DemoFrame(run, ReadTicks())) {}
  StopDemo(run);
  return 1;
}
