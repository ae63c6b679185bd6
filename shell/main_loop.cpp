// The message-and-frame loop and the smoothed demo clock that every picture depends on.
#include "shell/main_loop.h"

#include "effects/frame.h"
#include "shell/demo_window.h"
#include "shell/music.h"
#include "shell/platform.h"

std::int32_t ElapsedMs;
std::int32_t FrameCount;
std::uint8_t Keys[256];

namespace {

constexpr std::int32_t RunLengthMs = 68000;

// Each frame closes half of the distance to the real elapsed time, so the clock never
// runs backwards nor ahead of real time.
void AdvanceClock(std::uint32_t startTick) {
  const auto raw = static_cast<std::int32_t>(ReadTickCount() - startTick);
  ElapsedMs = static_cast<std::int32_t>((std::int64_t{ElapsedMs} + raw) / 2);
}

}  // namespace

int RunDemo() {
  if (!OpenDemoWindow(800, 600, true, 32)) return 0;
  StartMusic();
  const std::uint32_t startTick = ReadTickCount();

  bool done = false;
  while (!done) {
    WindowMessage message;
    if (PeekWindowMessage(message)) {
      if (message.message == MsgQuit) {
        done = true;
      } else {
        TranslateWindowMessage(message);
        DispatchWindowMessage(message);
      }
      continue;
    }
    ++FrameCount;
    AdvanceClock(startTick);
    RenderFrame();
    SwapDeviceBuffers(WindowDC);
    if (Keys[KeyEscape] != 0) done = true;
    if (ElapsedMs > RunLengthMs) done = true;
  }

  CloseDemoWindow(false);
  StopMusic();
  return 1;
}
