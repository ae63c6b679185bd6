// The null port: every function of the seam, with no display, no sound and a clock that moves
// one frame period as each frame is shown, so that a run ends after its frames and not after
// the time it takes. A new port starts from a copy of this file: each function below says
// what the real one does, in the order of platform.h.
#include <cstdio>

#include "platform/platform.h"

namespace {

// A frame every 20 ms, as on a display at 50 Hz.
constexpr std::uint32_t FramePeriodMs = 20;

// Everything the port holds, in one place: what it has opened, the clock, and the event
// queue (at most the first size and a caption tick).
struct NullPort {
  bool video, window, glContext, soundtrack;
  ScreenSize size;
  std::uint32_t ticks;
  std::uint32_t captionPeriodMs, nextCaptionTick;
  bool sizeUnseen;
};
NullPort Port;

}  // namespace

// Video: nothing to start, and any mode is taken, as there is no screen to change. The clock
// goes on across runs.
bool StartVideo() {
  Port.video = true;
  return true;
}
bool StopVideo() {
  const bool started = Port.video;
  Port.video = false;
  return started;
}
void KeepStopSignals() {}
bool SwitchDisplay(int, int, int) { return true; }
void RestoreDisplay() {}
void SetCursorVisible(bool) {}
// One screen, numbered 0.
bool UseScreenPixels(int screen) { return screen == 0; }
// The screen is as large as the window already is; a window takes the size asked for. Either
// way its new size is the next event.
void SetWindowFullscreen(bool fullscreen, int width, int height) {
  if (!Port.window) return;
  if (!fullscreen) Port.size = {width, height};
  Port.sizeUnseen = true;
}

// The window: a size, drawn nowhere; its first size comes as a Resized event, as on every port.
bool OpenWindow(int width, int height, bool, const char*) {
  if (!Port.video || Port.window) return false;
  Port.window = true;
  Port.size = {width, height};
  return true;
}
bool CloseWindow() {
  const bool open = Port.window;
  Port.window = false;
  return open;
}
void ShowWindow() { Port.sizeUnseen = Port.window; }
void RaiseWindow() {}
void FocusWindow() {}
void SetWindowTitle(const char*) {}
ScreenSize ReadScreenSize() { return Port.size; }

// The GL context: none is made; the demo's GL calls go to the system's GL with no context
// current, which draws nothing.
bool CreateGLContext(const GLFormat&, GLContextStep*) {
  if (!Port.window) return false;
  Port.glContext = true;
  return true;
}
bool MakeGLContextCurrent(bool) { return Port.glContext; }
bool DeleteGLContext() {
  const bool made = Port.glContext;
  Port.glContext = false;
  return made;
}
bool ReleaseDeviceContext() { return true; }
// The frame is shown: the clock moves on by one frame period.
void SwapBuffers() { Port.ticks += FramePeriodMs; }

// Events: the window's size once it is shown, and the caption ticks as the clock passes them.
bool PollEvent(Event& event) {
  if (Port.sizeUnseen) {
    Port.sizeUnseen = false;
    event = Event{EventKind::Resized, 0, Port.size.width, Port.size.height};
    return true;
  }
  if (Port.captionPeriodMs != 0 &&
      static_cast<std::int32_t>(Port.ticks - Port.nextCaptionTick) >= 0) {
    Port.nextCaptionTick = Port.ticks + Port.captionPeriodMs;
    event = Event{EventKind::CaptionTick, 0, 0, 0};
    return true;
  }
  return false;
}
void StartCaptionTick(std::uint32_t periodMs) {
  Port.captionPeriodMs = periodMs;
  Port.nextCaptionTick = Port.ticks + periodMs;
}

// No box to show: standard error alone, as "caption: text".
void ShowErrorBox(const char* caption, const char* text, bool) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

std::uint32_t ReadTicks() { return Port.ticks; }

// No face to make glyphs from.
bool MakeGlyphLists(const char*, int, int, std::uint32_t, std::uint32_t, std::uint32_t) {
  return false;
}

// No sound: the soundtrack opens nothing, and the run goes on silent.
void PreloadSoundtrack() {}
bool OpenSoundtrack(const char*) { return false; }
bool PlaySoundtrack() { return false; }
void CloseSoundtrack() {}
