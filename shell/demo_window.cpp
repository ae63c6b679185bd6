// Opening and closing the demo window with its GL context, and the event handling that
// feeds the key table, the close request, the viewport and the caption.
#include "shell/demo_window.h"

#include <cmath>

#include "context/demo_context.h"
#include "shell/failure_texts.h"

DemoWindowParts WindowParts;

namespace {

constexpr std::uint32_t CaptionPeriodMs = 100;

void ShowFailure(const char* text) { ShowErrorBox(FailureText::Caption, text, true); }

const char* GLContextFailureText(GLContextStep step) {
  switch (step) {
    case GLContextStep::DeviceContext: return FailureText::DeviceContext;
    case GLContextStep::ChoosePixelFormat: return FailureText::ChoosePixelFormat;
    case GLContextStep::SetPixelFormat: return FailureText::SetPixelFormat;
    case GLContextStep::CreateContext: break;
  }
  return FailureText::CreateGLContext;
}

// Fails the set-up: the teardown runs first, the box after it.
bool FailOpen(bool fullscreen, const char* text) {
  CloseDemoWindow(fullscreen);
  ShowFailure(text);
  return false;
}

// Appends the decimal text of value at *at: no fill, "-" for negatives.
char* AppendDecimal(char* at, std::int32_t value) {
  char digits[12];
  int count = 0;
  auto magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *at++ = '-';
    magnitude = 0u - magnitude;
  }
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

// Once the context is current: the caption tick, and the window shown with the keyboard.
void ShowDemoWindow() {
  StartCaptionTick(CaptionPeriodMs);
  ShowWindow();
  RaiseWindow();
  FocusWindow();
}

char* AppendText(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

void UpdateCaption(DemoRun& run) {
  // Frames drawn in one tick period, scaled to one second.
  const auto frames = static_cast<std::int32_t>(static_cast<std::uint32_t>(run.frameCount) * 1000u);
  const auto fps = static_cast<std::int32_t>(std::lround(frames / double{CaptionPeriodMs}));
  char caption[CaptionCapacity];
  FormatCaption(caption, fps, run.elapsedMs);
  SetWindowTitle(caption);
  run.frameCount = 0;
}

// The scaled picture's window asks for the screen's pixels where the demo as made switches
// the display.
bool OpenWindowOn(std::int32_t width, std::int32_t height, bool fullscreen, std::int32_t bits,
                  std::int32_t screen) {
  const bool scaled = screen >= 0;
  if (!StartVideo()) {
    ShowFailure(FailureText::StartVideo);
    return false;
  }
  WindowParts.video = true;

  if (scaled) {
    if (!UseScreenPixels(screen)) return FailOpen(false, FailureText::NoScreen);
  } else if (fullscreen && !SwitchDisplay(width, height, bits)) {
    ShowFailure(FailureText::SwitchDisplay);
    fullscreen = false;
  }
  if (fullscreen) SetCursorVisible(false);

  GLContextStep failedStep = GLContextStep::CreateContext;
  switch (OpenDemoContext(width, height, fullscreen, bits, &failedStep)) {
    case DemoContextStep::OpenWindow: return FailOpen(fullscreen, FailureText::OpenWindow);
    case DemoContextStep::CreateGLContext:
      return FailOpen(fullscreen, GLContextFailureText(failedStep));
    case DemoContextStep::MakeGLContextCurrent:
      return FailOpen(fullscreen, FailureText::ActivateGLContext);
    case DemoContextStep::Ready: break;
  }
  ShowDemoWindow();
  PrepareDemoContext(width, height);
  return true;
}

}  // namespace

void FormatCaption(char (&text)[CaptionCapacity], std::int32_t fps, std::int32_t elapsedMs) {
  char* at = AppendText(text, "64K Demo   [");
  at = AppendDecimal(at, fps);
  at = AppendText(at, " FPS]   Time = ");
  at = AppendDecimal(at, elapsedMs);
  *at = '\0';
}

bool OpenDemoWindow(std::int32_t width, std::int32_t height, bool fullscreen, std::int32_t bits) {
  return OpenWindowOn(width, height, fullscreen, bits, -1);
}

bool OpenScaledWindow(std::int32_t width, std::int32_t height, bool fullscreen,
                      std::int32_t screen) {
  return OpenWindowOn(width, height, fullscreen, DemoColorBits, screen);
}

// Gives back what the window holds, in reverse order; a step that fails is reported and the
// later ones still run.
void CloseDemoWindow(bool fullscreen) {
  if (fullscreen) {
    RestoreDisplay();
    SetCursorVisible(true);
  }
  CloseDemoContext([](DemoContextRelease step) {
    switch (step) {
      case DemoContextRelease::DetachGLContext: return ShowFailure(FailureText::DetachGLContext);
      case DemoContextRelease::DeleteGLContext: return ShowFailure(FailureText::DeleteGLContext);
      case DemoContextRelease::ReleaseDeviceContext:
        return ShowFailure(FailureText::ReleaseDeviceContext);
      case DemoContextRelease::CloseWindow: return ShowFailure(FailureText::CloseWindow);
    }
  });
  if (WindowParts.video) {
    if (!StopVideo()) ShowFailure(FailureText::StopVideo);
    WindowParts.video = false;
  }
}

bool HandleWindowEvent(DemoRun& run, const Event& event) {
  switch (event.kind) {
    case EventKind::CloseRequest: return false;
    case EventKind::KeyDown:
      // The scaled picture's window switches between fullscreen and a window; the run as
      // made stays as it was made.
      if (event.key == KeyFullscreen && run.scaledPicture) {
        run.fullscreen = !run.fullscreen;
        SetWindowFullscreen(run.fullscreen, run.windowWidth, run.windowHeight);
        SetCursorVisible(!run.fullscreen);
      }
      [[fallthrough]];
    case EventKind::KeyUp:
      if (event.key >= 0 && event.key < static_cast<int>(sizeof run.keys))
        run.keys[event.key] = event.kind == EventKind::KeyDown ? 1 : 0;
      return true;
    case EventKind::Resized:
      // The next frame takes on the latest size: the scaled picture's glyphs are made anew for
      // each scale, and a drag may bring several sizes at once.
      run.drawableWidth = event.width;
      run.drawableHeight = event.height;
      run.resized = true;
      return true;
    case EventKind::CaptionTick: UpdateCaption(run); return true;
  }
  return true;
}
