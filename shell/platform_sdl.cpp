// The SDL2 backend of the platform seam: window, display mode, GL context, messages,
// the caption timer, message boxes, the tick count and the screen size.
#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "shell/platform.h"
#include "shell/platform_synth.h"

namespace {

WindowProcedure Procedure;
SDL_Window* Window;
bool FullscreenModeChosen;
SDL_DisplayMode FullscreenMode;

// Messages posted by the demo itself (the quit request), taken before SDL's events.
bool QuitPosted;
// SIGHUP becomes a close request, as SDL already makes of SIGINT and SIGTERM.
volatile std::sig_atomic_t HangupReceived;

// The caption timer runs on SDL's timer thread; at most one of its events waits in the
// queue, as a window's timer message does.
Uint32 TimerEventType = static_cast<Uint32>(-1);
SDL_atomic_t TimerEventPending;
std::uintptr_t TimerId;

bool IsHeadlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HeadlessDriverRequested() {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr &&
         (std::strstr(requested, "offscreen") != nullptr || std::strstr(requested, "dummy") != nullptr);
}

void OnHangup(int) { HangupReceived = 1; }

Uint32 OnCaptionTimer(Uint32 interval, void*) {
  if (SDL_AtomicCAS(&TimerEventPending, 0, 1)) {
    SDL_Event event{};
    event.type = TimerEventType;
    SDL_PushEvent(&event);
  }
  return interval;
}

// Virtual-key codes 0..255 for the keys the demo can be handed; others are not delivered.
int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    default: return -1;
  }
}

WindowRef RefOf(SDL_Window* window) { return reinterpret_cast<WindowRef>(window); }

// Turns one SDL event into a window message; false for events the demo does not handle.
bool TranslateEvent(const SDL_Event& event, WindowMessage& message) {
  message = WindowMessage{RefOf(Window), 0, 0, 0};
  if (event.type == TimerEventType) {
    SDL_AtomicSet(&TimerEventPending, 0);
    message.message = MsgTimer;
    message.wParam = TimerId;
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      message.message = MsgClose;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        message.message = MsgClose;
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        message.message = MsgSize;
        message.lParam = static_cast<std::intptr_t>((event.window.data1 & 0xFFFF) |
                                                    ((event.window.data2 & 0xFFFF) << 16));
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key = VirtualKeyOf(event.key.keysym.sym);
      if (key < 0) return false;
      const bool down = event.type == SDL_KEYDOWN;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      message.message = alt ? (down ? MsgSysKeyDown : MsgSysKeyUp) : (down ? MsgKeyDown : MsgKeyUp);
      message.wParam = static_cast<std::uintptr_t>(key);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::uintptr_t GetModuleInstance() { return 1; }

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "64K Demo: no display to show the demo on (%s)\n", SDL_GetError());
    return false;
  }
  // SDL falls back to an invisible driver when it finds no display; the demo would then
  // run unseen, so such a driver is used only when asked for by name.
  if (IsHeadlessDriver() && !HeadlessDriverRequested()) {
    std::fprintf(stderr, "64K Demo: no display to show the demo on (DISPLAY or WAYLAND_DISPLAY "
                         "must name a running one)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    return false;
  }
  // The soundtrack's synth is made while the window opens.
  PreloadSoundtrackSynth();
  TimerEventType = SDL_RegisterEvents(1);
  std::signal(SIGHUP, OnHangup);
  Procedure = windowClass.procedure;
  return true;
}

bool UnregisterWindowClass(const char*, std::uintptr_t) {
  if (Procedure == nullptr) return false;
  Procedure = nullptr;
  DropPreloadedSynth();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
  return true;
}

std::int32_t ChangeDisplayMode(const DisplayMode* mode, std::uint32_t) {
  if (mode == nullptr) {
    if (Window != nullptr) SDL_SetWindowFullscreen(Window, 0);
    FullscreenModeChosen = false;
    return DisplayChangeSuccessful;
  }
  // Only an exact size will do; the mode holds while the fullscreen window exists, and SDL
  // restores the desktop when it goes or the process ends.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode candidate;
    if (SDL_GetDisplayMode(0, i, &candidate) == 0 &&
        candidate.w == static_cast<int>(mode->pelsWidth) &&
        candidate.h == static_cast<int>(mode->pelsHeight)) {
      FullscreenMode = candidate;
      FullscreenModeChosen = true;
      return DisplayChangeSuccessful;
    }
  }
  return DisplayChangeFailed;
}

void ShowMouseCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

WindowRef CreateDemoWindow(std::uint32_t, const char*, const char* title, std::uint32_t style,
                           int x, int y, int width, int height, std::uintptr_t) {
  // The visual is fixed when the window is made, so the pixel format the demo asks for
  // (double-buffered RGBA with a 16-bit depth buffer) is requested here already.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  const bool popup = (style & StylePopup) != 0;
  if (popup) flags |= SDL_WINDOW_BORDERLESS;
  if (popup && FullscreenModeChosen) flags |= SDL_WINDOW_FULLSCREEN;
  if (!popup) flags |= SDL_WINDOW_RESIZABLE;
  Window = SDL_CreateWindow(title, x, y, width, height, flags);
  if (Window == nullptr) return 0;
  if (popup && FullscreenModeChosen) SDL_SetWindowDisplayMode(Window, &FullscreenMode);
  return RefOf(Window);
}

void ShowDemoWindow(WindowRef window) {
  SDL_ShowWindow(reinterpret_cast<SDL_Window*>(window));
}

void BringWindowToFront(WindowRef window) {
  SDL_RaiseWindow(reinterpret_cast<SDL_Window*>(window));
}

void GiveKeyboardFocus(WindowRef window) {
  SDL_SetWindowInputFocus(reinterpret_cast<SDL_Window*>(window));
}

bool DestroyDemoWindow(WindowRef window) {
  if (window == 0 || window != RefOf(Window)) return false;
  SDL_DestroyWindow(Window);
  Window = nullptr;
  return true;
}

void SetWindowCaption(WindowRef window, const char* text) {
  if (window != 0) SDL_SetWindowTitle(reinterpret_cast<SDL_Window*>(window), text);
}

void SetWindowTimer(WindowRef, std::uintptr_t timerId, std::uint32_t periodMs) {
  TimerId = timerId;
  SDL_AddTimer(periodMs, OnCaptionTimer, nullptr);
}

// The window has a device context of its own for its whole life: the window itself.
DeviceRef GetWindowDevice(WindowRef window) { return window; }

bool ReleaseWindowDevice(WindowRef window, DeviceRef device) {
  return device != 0 && device == window;
}

int ChoosePixelFormat(DeviceRef device, const PixelFormatRequest& request) {
  const std::uint32_t needed = PixelDrawToWindow | PixelSupportOpenGL;
  if (device == 0 || (request.flags & needed) != needed || request.pixelType != 0) return 0;
  return 1;
}

bool SetPixelFormat(DeviceRef device, int format, const PixelFormatRequest& request) {
  if (device == 0 || format != 1) return false;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.flags & PixelDoubleBuffer) != 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
  return true;
}

ContextRef CreateGLContext(DeviceRef device) {
  if (device == 0) return 0;
  SDL_GLContext context = SDL_GL_CreateContext(reinterpret_cast<SDL_Window*>(device));
  // One frame per refresh of the display (late frames shown at once where the driver can)
  // rather than as many as the cores can draw; where there is no refresh, nothing changes.
  if (context != nullptr && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return reinterpret_cast<ContextRef>(context);
}

bool MakeGLContextCurrent(DeviceRef device, ContextRef context) {
  if (device == 0) return false;
  return SDL_GL_MakeCurrent(reinterpret_cast<SDL_Window*>(device),
                            reinterpret_cast<SDL_GLContext>(context)) == 0;
}

bool DeleteGLContext(ContextRef context) {
  if (context == 0) return false;
  SDL_GL_DeleteContext(reinterpret_cast<SDL_GLContext>(context));
  return true;
}

void SwapDeviceBuffers(DeviceRef device) {
  if (device != 0) SDL_GL_SwapWindow(reinterpret_cast<SDL_Window*>(device));
}

bool PeekWindowMessage(WindowMessage& message) {
  if (QuitPosted) {
    QuitPosted = false;
    message = WindowMessage{RefOf(Window), MsgQuit, 0, 0};
    return true;
  }
  if (HangupReceived) {
    HangupReceived = 0;
    message = WindowMessage{RefOf(Window), MsgClose, 0, 0};
    return true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (TranslateEvent(event, message)) return true;
  }
  return false;
}

void TranslateWindowMessage(const WindowMessage&) {}

std::intptr_t DispatchWindowMessage(const WindowMessage& message) {
  if (Procedure == nullptr) return 0;
  return Procedure(message.window, message.message, message.wParam, message.lParam);
}

void PostQuitMessage(int) { QuitPosted = true; }

std::intptr_t DefaultWindowProc(WindowRef window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t) {
  // Alt+F4 asks the window to close, as window managers have it.
  if (message == MsgSysKeyDown && wParam == KeyF4 && Procedure != nullptr)
    return Procedure(window, MsgClose, 0, 0);
  return 0;
}

void ShowMessageBox(const char* text, const char* caption, std::uint32_t style) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  // Nobody could see a box on an invisible display, and the run must not wait for it.
  if (IsHeadlessDriver()) return;
  const Uint32 flags = (style & BoxIconError) != 0 ? SDL_MESSAGEBOX_ERROR : 0;
  SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
}

std::uint32_t ReadTickCount() { return SDL_GetTicks(); }

ScreenRect ReadScreenRect() {
  // An invisible display has no screen of its own: the window stands for it.
  if (IsHeadlessDriver() && Window != nullptr) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Window, &width, &height);
    return {0, 0, width, height};
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return {0, 0, 0, 0};
  return {0, 0, mode.w, mode.h};
}
