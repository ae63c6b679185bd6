// Opening and closing the demo window with its GL context, the viewport and projection,
// and the window procedure that feeds the key table, the quit request and the caption.
#include "shell/demo_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "assets/render_state.h"
#include "shell/main_loop.h"

WindowRef WindowHandle;
DeviceRef WindowDC;
ContextRef GLContext;
std::uintptr_t InstanceHandle;

namespace {

constexpr const char* ClassName = "OpenGL";
constexpr const char* Title = "64K Demo";
constexpr std::uintptr_t CaptionTimer = 1;
constexpr std::uint32_t CaptionPeriodMs = 100;

void ShowError(const char* text) { ShowMessageBox(text, "Error", BoxOk | BoxIconError); }

// Fails the set-up: the teardown runs first, the message box after it.
bool FailOpen(bool fullscreen, const char* text) {
  CloseDemoWindow(fullscreen);
  ShowError(text);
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

char* AppendText(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

void UpdateCaption() {
  // Frames drawn in one timer period, scaled to one second.
  const auto frames = static_cast<std::int32_t>(static_cast<std::uint32_t>(FrameCount) * 1000u);
  const auto fps = static_cast<std::int32_t>(std::lround(frames / double{CaptionPeriodMs}));
  char caption[CaptionCapacity];
  FormatCaption(caption, fps, ElapsedMs);
  SetWindowCaption(WindowHandle, caption);
  FrameCount = 0;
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
  InstanceHandle = GetModuleInstance();

  const WindowClass windowClass{ClassRedrawWidth | ClassRedrawHeight | ClassOwnDevice,
                                DemoWindowProc, InstanceHandle, CursorArrow, ClassName};
  if (!RegisterWindowClass(windowClass)) {
    ShowError("Failed to register the window class!");
    return false;
  }

  if (fullscreen) {
    const DisplayMode mode{156, ModeBitsPerPel | ModePelsWidth | ModePelsHeight,
                           static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(width),
                           static_cast<std::uint32_t>(height)};
    if (ChangeDisplayMode(&mode, ChangeFullscreen) == DisplayChangeFailed) {
      ShowError("Unable to switch to fullscreen!");
      fullscreen = false;
    }
  }

  std::uint32_t exStyle = StyleExAppWindow | StyleExWindowEdge;
  std::uint32_t style = StyleOverlappedWindow;
  if (fullscreen) {
    exStyle = StyleExAppWindow;
    style = StylePopup;
    ShowMouseCursor(false);
  }
  style |= StyleClipSiblings | StyleClipChildren;

  WindowHandle = CreateDemoWindow(exStyle, ClassName, Title, style, 0, 0, width, height,
                                  InstanceHandle);
  if (WindowHandle == 0) return FailOpen(fullscreen, "Unable to create window!");

  WindowDC = GetWindowDevice(WindowHandle);
  if (WindowDC == 0) return FailOpen(fullscreen, "Unable to get a device context!");

  const PixelFormatRequest request{40, 1, PixelDrawToWindow | PixelSupportOpenGL | PixelDoubleBuffer,
                                   0, static_cast<std::uint8_t>(bits), 16, 0, 0};
  const int format = ChoosePixelFormat(WindowDC, request);
  if (format == 0) return FailOpen(fullscreen, "Unable to find a suitable pixel format");
  if (!SetPixelFormat(WindowDC, format, request))
    return FailOpen(fullscreen, "Unable to set the pixel format");

  GLContext = CreateGLContext(WindowDC);
  if (GLContext == 0) return FailOpen(fullscreen, "Unable to create an OpenGL rendering context");
  if (!MakeGLContextCurrent(WindowDC, GLContext))
    return FailOpen(fullscreen, "Unable to activate OpenGL rendering context");

  SetWindowTimer(WindowHandle, CaptionTimer, CaptionPeriodMs);
  ShowDemoWindow(WindowHandle);
  BringWindowToFront(WindowHandle);
  GiveKeyboardFocus(WindowHandle);
  ResizeViewport(width, height);
  InitRenderState();
  return true;
}

void CloseDemoWindow(bool fullscreen) {
  if (fullscreen) {
    ChangeDisplayMode(nullptr, 0);
    ShowMouseCursor(true);
  }
  // Without a context there is nothing to detach or delete; a failed set-up then shows
  // only its own message.
  if (GLContext != 0) {
    if (!MakeGLContextCurrent(WindowDC, 0)) ShowError("Release of DC and RC failed!");
    if (!DeleteGLContext(GLContext)) {
      ShowError("Release of rendering context failed!");
      GLContext = 0;
    }
  }
  if (WindowDC != 0 && !ReleaseWindowDevice(WindowHandle, WindowDC)) {
    ShowError("Release of device context failed!");
    WindowDC = 0;
  }
  if (WindowHandle != 0 && !DestroyDemoWindow(WindowHandle)) {
    ShowError("Unable to destroy window!");
    WindowHandle = 0;
  }
  if (!UnregisterWindowClass(ClassName, InstanceHandle)) {
    ShowError("Unable to unregister window class!");
    InstanceHandle = 0;
  }
}

void ResizeViewport(std::int32_t width, std::int32_t height) {
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / height, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

std::intptr_t DemoWindowProc(WindowRef window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  switch (message) {
    case MsgCreate:
      return 0;
    case MsgClose:
      PostQuitMessage(0);
      return 0;
    case MsgKeyDown:
    case MsgKeyUp:
      if (wParam < sizeof Keys) Keys[wParam] = message == MsgKeyDown ? 1 : 0;
      return 0;
    case MsgSize:
      ResizeViewport(static_cast<std::int32_t>(lParam & 0xFFFF),
                     static_cast<std::int32_t>((lParam >> 16) & 0xFFFF));
      return 0;
    case MsgTimer:
      if (wParam == CaptionTimer) UpdateCaption();
      return 0;
    default:
      return DefaultWindowProc(window, message, wParam, lParam);
  }
}
