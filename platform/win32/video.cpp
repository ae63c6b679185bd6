// The Win32 backend of the seam's window side: the window class, the display switch, the
// window and its procedure, whose messages become the demo's events, the caption timer.
#include "platform/platform.h"
#include "platform/win32/window.h"

Win32Port Port;

namespace {

constexpr char ClassName[] = "OpenGL";
constexpr UINT_PTR CaptionTimer = 1;

BOOL CALLBACK FindMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(monitor, &info);
  const bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  if (Port.screenLeft == 0 ? !primary : primary || --Port.screenLeft != 0) return TRUE;
  Port.monitor = info.rcMonitor;
  Port.screenLeft = -1;
  return FALSE;
}

DWORD StyleOf(bool fullscreen) {
  return (fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

// The scaled picture's window: over the monitor, or at its top-left corner with a client
// area of width x height logical pixels, which are the monitor's device pixels scaled by the
// system's DPI (192: twice as many).
RECT ScaledArea(bool fullscreen, int width, int height, DWORD style, DWORD extendedStyle) {
  if (fullscreen) return Port.monitor;
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  RECT area{0, 0, MulDiv(width, dpi, 96), MulDiv(height, dpi, 96)};
  AdjustWindowRectEx(&area, style, FALSE, extendedStyle);
  OffsetRect(&area, Port.monitor.left - area.left, Port.monitor.top - area.top);
  return area;
}

void Queue(const Event& event) {
  // Only the latest of several sizes in a row matters.
  if (event.kind == EventKind::Resized && Port.eventCount > 0) {
    Event& last = Port.events[(Port.firstEvent + Port.eventCount - 1) % EventCapacity];
    if (last.kind == EventKind::Resized) {
      last = event;
      return;
    }
  }
  if (Port.eventCount == EventCapacity) return;
  Port.events[(Port.firstEvent + Port.eventCount) % EventCapacity] = event;
  ++Port.eventCount;
}

void Deliver(const Event& event) {
  if (Port.polling) Queue(event);
}

// The window's client size as the next event: for the sizes the port makes itself, whose
// messages come outside a poll. Client pixels are the pixels GL draws in.
void QueueClientSize() {
  RECT client{};
  GetClientRect(Port.window, &client);
  Queue({EventKind::Resized, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)});
}

bool TakeEvent(Event& event) {
  if (Port.eventCount == 0) return false;
  event = Port.events[Port.firstEvent];
  Port.firstEvent = (Port.firstEvent + 1) % EventCapacity;
  --Port.eventCount;
  return true;
}

// Keys held with Alt come as system keys, which the default handling keeps; Alt+F4 comes
// back from it as a close request.
LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return 0;
    case WM_CLOSE:
      // The window stays until the teardown after the loop.
      PostQuitMessage(0);
      return 0;
    // Alt+Enter comes as F11, taken whole: the system would beep at a key it has no menu for.
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (wParam != VK_RETURN) return DefWindowProcA(window, message, wParam, lParam);
      wParam = VK_F11;
      message -= WM_SYSKEYDOWN - WM_KEYDOWN;
      [[fallthrough]];
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (wParam < 256)
        Deliver({message == WM_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp,
                 static_cast<int>(wParam), 0, 0});
      return 0;
    case WM_SYSCHAR:
      if (wParam != '\r') return DefWindowProcA(window, message, wParam, lParam);
      return 0;
    case WM_SIZE: Deliver({EventKind::Resized, 0, LOWORD(lParam), HIWORD(lParam)}); return 0;
    case WM_TIMER:
      if (wParam == CaptionTimer) Deliver({EventKind::CaptionTick, 0, 0, 0});
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

// The Windows demo takes no signals: nothing to keep.
void KeepStopSignals() {}

bool StartVideo() {
  Port.instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  // A private device context that stays valid for the life of the window.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = DemoWindowProc;
  windowClass.hInstance = Port.instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = ClassName;
  return RegisterClassA(&windowClass) != 0;
}

bool StopVideo() {
  if (UnregisterClassA(ClassName, Port.instance) != 0) return true;
  Port.instance = nullptr;
  return false;
}

// Anything but a switch made is a refusal: a display without the mode answers that it has
// no such mode, not that the driver failed, and the run must not go on as if switched.
bool SwitchDisplay(int width, int height, int bitsPerPixel) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  Port.displaySwitched = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
  return Port.displaySwitched;
}
static_assert(sizeof(DEVMODEA) == 156);

void RestoreDisplay() {
  if (Port.displaySwitched) ChangeDisplaySettingsA(nullptr, 0);
  Port.displaySwitched = false;
}

void SetCursorVisible(bool visible) { ShowCursor(visible ? TRUE : FALSE); }

// Without the awareness, Windows hands a scaled monitor's window a buffer of logical pixels
// and blows it up.
bool UseScreenPixels(int screen) {
  Port.screenPixels = true;
  SetProcessDPIAware();
  Port.screenLeft = screen;
  EnumDisplayMonitors(nullptr, nullptr, FindMonitor, 0);
  return Port.screenLeft < 0;
}

void SetWindowFullscreen(bool fullscreen, int width, int height) {
  const DWORD style = StyleOf(fullscreen);
  SetWindowLongA(Port.window, GWL_STYLE, static_cast<LONG>(style | WS_VISIBLE));
  const RECT area =
      ScaledArea(fullscreen, width, height, style, GetWindowLongA(Port.window, GWL_EXSTYLE));
  SetWindowPos(Port.window, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  // Its WM_SIZE came while the shell handled the key, outside a poll.
  QueueClientSize();
}

// Placed at the top-left corner with the outer size asked for; the frame of an ordinary
// window comes out of that size. The scaled picture's popup covers its monitor's rectangle
// instead, and its window has a client area of the size asked for.
bool OpenWindow(int width, int height, bool fullscreen, const char* title) {
  if (Port.window != nullptr) return false;
  const DWORD extendedStyle = fullscreen ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
  const DWORD style = StyleOf(fullscreen);
  RECT area{0, 0, width, height};
  if (Port.screenPixels) area = ScaledArea(fullscreen, width, height, style, extendedStyle);
  Port.window = CreateWindowExA(extendedStyle, ClassName, title, style, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                Port.instance, nullptr);
  return Port.window != nullptr;
}

// The display goes back to its own mode with the window, however the run ended: the shell
// asks for it only on a failed start, and Wine, unlike Windows, keeps a switched mode after the
// process.
bool CloseWindow() {
  RestoreDisplay();
  if (Port.window == nullptr) return false;
  const bool destroyed = DestroyWindow(Port.window) != 0;
  Port.window = nullptr;
  Port.eventCount = 0;
  return destroyed;
}

// The window's first size is the first event, as on every port: the messages of the show
// itself come before the set-up and are not taken.
void ShowWindow() {
  ::ShowWindow(Port.window, SW_SHOW);
  QueueClientSize();
}
void RaiseWindow() { SetForegroundWindow(Port.window); }
void FocusWindow() { SetFocus(Port.window); }
void SetWindowTitle(const char* title) { SetWindowTextA(Port.window, title); }

// One message is taken at a time and dispatched; messages the demo does not take are handled
// and the next one taken, so that an event, or false, comes only once the queue is empty.
bool PollEvent(Event& event) {
  for (;;) {
    if (TakeEvent(event)) return true;
    MSG message;
    Port.polling = true;
    const bool taken = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0;
    if (taken && message.message != WM_QUIT) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Port.polling = false;
    if (taken && message.message == WM_QUIT) {
      event = Event{EventKind::CloseRequest, 0, 0, 0};
      return true;
    }
    // Messages sent by other threads are handled inside the peek, also when none is taken.
    if (!taken) return TakeEvent(event);
  }
}

// The system never queues more than one timer message.
void StartCaptionTick(std::uint32_t periodMs) {
  SetTimer(Port.window, CaptionTimer, periodMs, nullptr);
}

ScreenSize ReadScreenSize() {
  RECT screen{};
  GetWindowRect(GetDesktopWindow(), &screen);
  return {static_cast<int>(screen.right), static_cast<int>(screen.bottom)};
}
