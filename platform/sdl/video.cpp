// The SDL2 backend of the seam's video side: the display, the window, the GL context,
// events and the caption tick, error boxes, the tick count and the screen size.
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/display_watch.h"
#include "platform/sdl/wayland_frames.h"

namespace {

// Everything the port's video side holds, in one place.
struct SdlVideo {
  SDL_Window* window;
  SDL_GLContext context;
  bool displaySwitched;
  SDL_DisplayMode switchedMode;
  // The scaled picture's window: the screen's own mode or a resizable window, in device
  // pixels, on the display of that index.
  bool screenPixels;
  int screen;
  // The caption tick runs on SDL's timer thread; at most one of its events waits in the queue.
  Uint32 tickEventType = static_cast<Uint32>(-1);
  std::atomic<int> tickEventPending;
  // Whether the Wayland compositor has no seat, so that X11 is taken instead.
  bool seatMissing;
  // Why StartVideo found no display, once it has said so; the box that reports the failed
  // step shows these words in place of the generic ones.
  char noDisplayText[192];
  // Set by a signal handler: the run is to end (below).
  volatile std::sig_atomic_t endAsked;
  // The box's child's process group while it runs; -1 while it is being made.
  std::atomic<int> boxGroup;
  // Set by a process that handles the ending signals itself.
  bool signalsKept;
};
SdlVideo Video;

bool IsHeadlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HeadlessDriverRequested() {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && (std::strstr(requested, "offscreen") != nullptr ||
                                  std::strstr(requested, "dummy") != nullptr);
}

// The variable's value, or null where it is unset or empty.
const char* Value(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

const char NoDisplayNamed[] = "DISPLAY or WAYLAND_DISPLAY must name a running one";

// A Wayland desktop also runs an X server for older programs, which SDL would pick first:
// the desktop's own display goes first when there is one, X11 after it (and alone, where the
// compositor has no seat); with DISPLAY alone, X11 alone (a Wayland probe would only add the
// Wayland library's complaints to a failure). SDL_VIDEODRIVER, when set, still decides, since
// a hint yields to its variable. Why no driver can be used, or null.
const char* ChooseDisplayDriver() {
  const char* requested = Value("SDL_VIDEODRIVER");
  const bool x11 = Value("DISPLAY") != nullptr;
  bool wayland = Value("WAYLAND_DISPLAY") != nullptr;
  if (requested == nullptr && !x11 && !wayland) return NoDisplayNamed;
  if ((requested != nullptr ? std::strcmp(requested, "wayland") == 0 : wayland) &&
      WaylandSeatMissing()) {
    wayland = false;
    // Nobody could answer a box there either.
    Video.seatMissing = requested != nullptr || !x11;
    if (Video.seatMissing) return "its Wayland compositor has no input seat";
  }
  if (wayland)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  else if (x11)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return nullptr;
}

// Interrupt, terminate and hang-up are the run's from the start of the video on: each asks
// the run to end, as a close request at the next poll, and for good, so that no box waits
// for a person afterwards. While a box waits, the handler takes it down and the run goes on
// to that close request. The box is shown by a child in a process group of its own (SDL's
// X11 box forks once more inside it, its Wayland box runs zenity) that is ended as a whole,
// also when the demo itself is killed: nothing the demo starts outlives it.
const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void TakeBoxDown() {
  const int group = Video.boxGroup.load();
  if (group > 0) kill(-group, SIGKILL);
}

void OnEndingSignal(int) {
  Video.endAsked = 1;
  TakeBoxDown();
}

void CatchEndingSignals() {
  // SDL's own handlers would turn the signals into a quit event of its queue.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (Video.signalsKept) return;
  // A zeroed mask is the empty set here, and a zeroed handler the default one.
  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  ending.sa_flags = SA_RESTART;
  for (int number : EndingSignals) sigaction(number, &ending, nullptr);
}

// In the box's child: the group goes when the demo goes, however it ends.
void OnDemoGone(int) { kill(0, SIGKILL); }

[[noreturn]] void RunBoxChild(pid_t demo, Uint32 flags, const char* caption, const char* text) {
  setpgid(0, 0);
  // Interrupt and hang-up get their defaults back (a zeroed handler); terminate ends the group.
  struct sigaction gone {};
  sigaction(SIGINT, &gone, nullptr);
  sigaction(SIGHUP, &gone, nullptr);
  gone.sa_handler = OnDemoGone;
  sigaction(SIGTERM, &gone, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // What the box's toolkit says when it finds no display is nothing the user needs: the text
  // is on standard error already.
  close(STDERR_FILENO);
  open("/dev/null", O_WRONLY);
  // The demo may have gone before the death signal was asked for.
  if (getppid() != demo) kill(0, SIGKILL);
  SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
  _exit(0);
}

void ShowBoxUntilSignal(Uint32 flags, const char* caption, const char* text) {
  if (Video.endAsked) return;
  Video.boxGroup.store(-1);
  const pid_t demo = getpid();
  const pid_t child = fork();
  if (child == 0) RunBoxChild(demo, flags, caption, text);
  if (child > 0) {
    setpgid(child, child);
    Video.boxGroup.store(child);
    // A signal that came while the child was being made finds the group only now.
    if (Video.endAsked) TakeBoxDown();
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
  }
  Video.boxGroup.store(0);
  // Without a child the box is shown here, as SDL would; a signal then waits for it.
  if (child < 0 && !Video.endAsked) SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
}

Uint32 OnCaptionTick(Uint32 interval, void*) {
  if (Video.tickEventPending.exchange(1) == 0) {
    SDL_Event event{};
    event.type = Video.tickEventType;
    SDL_PushEvent(&event);
  }
  return interval;
}

// Key codes 0..255 for the keys the demo can be handed; others are not delivered. Backspace,
// tab, return, escape and space are the same in both; the arrows (right, left, down, up) and
// the modifiers (left control, shift, alt, the logo key, then the right ones) run in order.
int KeyCodeOf(SDL_Keycode key) {
  static_assert(
      SDLK_ESCAPE == KeyEscape && SDLK_UP - SDLK_RIGHT == 3 && SDLK_RALT - SDLK_LCTRL == 6,
      "SDL's key codes as laid out below");
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= 0 && key <= ' ' &&
      ((1ULL << key) & (1ULL << 8 | 1ULL << 9 | 1ULL << 13 | 1ULL << 27 | 1ULL << 32)) != 0)
    return key;
  if (key >= SDLK_RIGHT && key <= SDLK_UP) return "\x27\x25\x28\x26"[key - SDLK_RIGHT];
  if (key >= SDLK_LCTRL && key <= SDLK_RALT && key != SDLK_LGUI)
    return "\x11\x10\x12\0\x11\x10\x12"[key - SDLK_LCTRL];
  return -1;
}

// The window's size in the pixels GL draws in, with the scale from SDL's logical units (which
// a HiDPI output scales) to them: a size event gives the logical width, the show does not.
Event DrawableSizeEvent(int logicalWidth) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(Video.window, &width, &height);
  if (logicalWidth == 0) SDL_GetWindowSize(Video.window, &logicalWidth, nullptr);
  Event event{EventKind::Resized, 0, width, height};
  if (logicalWidth > 0) event.scale = static_cast<float>(width) / static_cast<float>(logicalWidth);
  return event;
}

// Turns one SDL event into the demo's; false for events the demo does not take.
bool TranslateEvent(const SDL_Event& sdl, Event& event) {
  event = Event{EventKind::CloseRequest, 0, 0, 0};
  if (sdl.type == Video.tickEventType) {
    Video.tickEventPending.store(0);
    event.kind = EventKind::CaptionTick;
    return true;
  }
  switch (sdl.type) {
    // A display that went away comes as a quit too.
    case SDL_QUIT: CheckDisplay(); return true;
    case SDL_WINDOWEVENT:
      if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      // The window's first size comes as it is shown, as on every port.
      if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          sdl.window.event == SDL_WINDOWEVENT_SHOWN) {
        event = DrawableSizeEvent(sdl.window.data1);
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int key = KeyCodeOf(sdl.key.keysym.sym);
      if (key < 0) return false;
      const bool down = sdl.type == SDL_KEYDOWN;
      // Keys held with Alt belong to the system; Alt+F4 asks the window to close, and
      // Alt+Enter is F11.
      if ((sdl.key.keysym.mod & KMOD_ALT) != 0) {
        if (sdl.key.keysym.sym != SDLK_RETURN) return down && sdl.key.keysym.sym == SDLK_F4;
        key = KeyFullscreen;
      }
      event = Event{down ? EventKind::KeyDown : EventKind::KeyUp, key, 0, 0};
      return true;
    }
    default: return false;
  }
}

}  // namespace

void KeepStopSignals() { Video.signalsKept = true; }

namespace {

// On a few cores llvmpipe's rasteriser keeps them busiest with two threads to each, more than
// it takes by itself; set before any context is made, and a count already set (the user's, or
// the recorder's share for a renderer) stays.
void AskRasterThreads() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  char threads[] = "0";
  // The first 64 processors, where a machine of a few keeps them.
  for (unsigned long bits = cores.__bits[0]; bits != 0; bits &= bits - 1) threads[0] += 2;
  if (threads[0] > '0' && threads[0] <= '8') setenv("LP_NUM_THREADS", threads, 0);
}

}  // namespace

bool StartVideo() {
  CatchEndingSignals();
  AskRasterThreads();
  const bool headless = HeadlessDriverRequested();
  if (!headless) GuardDisplayLoss();
  const char* fault = headless ? nullptr : ChooseDisplayDriver();
  if (fault != nullptr) {
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    fault = SDL_GetError();
  } else if (IsHeadlessDriver() && !headless) {
    // SDL falls back to an invisible driver when it finds no display; the demo would then
    // run unseen, so such a driver is used only when asked for by name.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    fault = NoDisplayNamed;
  }
  if (fault != nullptr) {
    char* at = Video.noDisplayText;
    for (const char* part : {"no display to show the demo on (", fault, ")"})
      for (; *part != '\0' && at < Video.noDisplayText + sizeof Video.noDisplayText - 1; ++part)
        *at++ = *part;
    *at = '\0';
    std::fprintf(stderr, "64K Demo: %s\n", Video.noDisplayText);
    return false;
  }
  Video.noDisplayText[0] = '\0';
  WatchDisplay(SDL_GetCurrentVideoDriver());
  Video.tickEventType = SDL_RegisterEvents(1);
  return true;
}

bool StopVideo() {
  StopWatchingDisplay();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
  return true;
}

bool SwitchDisplay(int width, int height, int) {
  // Only an exact size will do; the mode is taken on when the fullscreen window opens, and
  // SDL gives the desktop back when it goes or the process ends.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode candidate;
    if (SDL_GetDisplayMode(0, i, &candidate) == 0 && candidate.w == width &&
        candidate.h == height) {
      Video.switchedMode = candidate;
      Video.displaySwitched = true;
      return true;
    }
  }
  return false;
}

void RestoreDisplay() {
  if (Video.window != nullptr) SDL_SetWindowFullscreen(Video.window, 0);
  Video.displaySwitched = false;
}

void SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool UseScreenPixels(int screen) {
  Video.screenPixels = true;
  Video.screen = screen;
  SDL_Rect bounds;
  return SDL_GetDisplayBounds(screen, &bounds) == 0;
}

// Centred on its display; on X11, fullscreen made its size first, so that it covers the
// display also where no window manager makes it fullscreen (a compositor sizes it itself, and
// a size asked for on the way would reach the picture late).
void SetWindowFullscreen(bool fullscreen, int width, int height) {
  if (Video.window == nullptr) return;
  if (!fullscreen) SDL_SetWindowFullscreen(Video.window, 0);
  SDL_Rect bounds;
  SDL_GetDisplayBounds(Video.screen, &bounds);
  if (!fullscreen || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    SDL_SetWindowSize(Video.window, fullscreen ? bounds.w : width, fullscreen ? bounds.h : height);
  const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(Video.screen));
  SDL_SetWindowPosition(Video.window, centred, centred);
  if (fullscreen) SDL_SetWindowFullscreen(Video.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool OpenWindow(int width, int height, bool fullscreen, const char* title) {
  if (Video.window != nullptr) return false;
  // The visual is fixed when the window is made: double-buffered true colour with a depth
  // buffer, which CreateGLContext then checks against the format it is asked for. SDL's
  // defaults give the buffering, a 16-bit depth buffer and no stencil; its colour is less.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (fullscreen && !Video.screenPixels) flags |= SDL_WINDOW_BORDERLESS;
  if (fullscreen && Video.displaySwitched) flags |= SDL_WINDOW_FULLSCREEN;
  if (!fullscreen || Video.screenPixels) flags |= SDL_WINDOW_RESIZABLE;
  // The scaled picture: a drawable of device pixels on a scaled (HiDPI) output, instead of a
  // buffer the compositor blows up, placed on its display as a switch places it (fullscreen
  // taken on as it is shown). It can become a window: resizable, framed once it is not
  // fullscreen.
  if (Video.screenPixels) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  Video.window = SDL_CreateWindow(title, 0, 0, width, height, flags);
  if (Video.window == nullptr) return false;
  if (Video.screenPixels) SetWindowFullscreen(fullscreen, width, height);
  if (fullscreen && Video.displaySwitched)
    SDL_SetWindowDisplayMode(Video.window, &Video.switchedMode);
  WatchWaylandFrames(Video.window);
  return true;
}

bool CloseWindow() {
  if (Video.window == nullptr) return false;
  StopWatchingWaylandFrames();
  // SDL's Wayland side, destroying a window while the cursor is hidden, makes pointer-lock
  // objects that it never frees; the cursor is given back with the window instead.
  SDL_ShowCursor(SDL_ENABLE);
  SDL_DestroyWindow(Video.window);
  Video.window = nullptr;
  return true;
}

void ShowWindow() {
  if (Video.window != nullptr) SDL_ShowWindow(Video.window);
}

void RaiseWindow() {
  if (Video.window != nullptr) SDL_RaiseWindow(Video.window);
}

void FocusWindow() {
  if (Video.window != nullptr) SDL_SetWindowInputFocus(Video.window);
}

void SetWindowTitle(const char* title) {
  if (Video.window != nullptr) SDL_SetWindowTitle(Video.window, title);
}

// SDL makes the context in one step, and it keeps no device context apart from it.
bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep) {
  if (failedStep != nullptr) *failedStep = GLContextStep::CreateContext;
  if (Video.window == nullptr || Video.context != nullptr) return false;
  Video.context = SDL_GL_CreateContext(Video.window);
  if (Video.context == nullptr) return false;
  // The context, current once made, comes with the window's visual; the demo draws nothing
  // right without the depth buffer it asked for. (A pbuffer of the offscreen driver has no
  // back buffer, and needs none.)
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  if (depthBits < format.depthBits) return !DeleteGLContext();
  // One frame per refresh of the display (late frames shown at once where the driver can)
  // rather than as many as the cores can draw; where there is no refresh, nothing changes.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return true;
}

bool MakeGLContextCurrent(bool current) {
  if (Video.window == nullptr) return false;
  if (current && Video.context == nullptr) return false;
  return SDL_GL_MakeCurrent(Video.window, current ? Video.context : nullptr) == 0;
}

bool DeleteGLContext() {
  if (Video.context == nullptr) return false;
  SDL_GL_DeleteContext(Video.context);
  Video.context = nullptr;
  return true;
}

bool ReleaseDeviceContext() { return true; }

void SwapBuffers() {
  // A frame the compositor is not ready for is dropped after a short wait, so that the
  // loop goes on handling its events and its clock while the window is not shown.
  if (Video.window != nullptr && WaylandFrameMayBeSwapped(100)) SDL_GL_SwapWindow(Video.window);
}

bool PollEvent(Event& event) {
  if (Video.endAsked) {
    event = Event{EventKind::CloseRequest, 0, 0, 0};
    return true;
  }
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) != 0) {
    if (TranslateEvent(sdl, event)) return true;
  }
  return false;
}

void StartCaptionTick(std::uint32_t periodMs) { SDL_AddTimer(periodMs, OnCaptionTick, nullptr); }

void ShowErrorBox(const char* caption, const char* text, bool errorIcon) {
  if (Video.seatMissing) return;
  // The failed start of the video has been told in its own words, which the box shows too.
  if (Video.noDisplayText[0] != '\0') {
    text = Video.noDisplayText;
    ShowBoxUntilSignal(errorIcon ? SDL_MESSAGEBOX_ERROR : 0, caption, text);
    Video.noDisplayText[0] = '\0';
    return;
  }
  std::fprintf(stderr, "%s: %s\n", caption, text);
  // Nobody could see a box on an invisible display, and the run must not wait for it; the
  // driver may be gone already after a teardown, but it was asked for.
  if (IsHeadlessDriver() || HeadlessDriverRequested()) return;
  ShowBoxUntilSignal(errorIcon ? SDL_MESSAGEBOX_ERROR : 0, caption, text);
}

std::uint32_t ReadTicks() { return SDL_GetTicks(); }

ScreenSize ReadScreenSize() {
  // An invisible display has no screen of its own: the window stands for it.
  if (IsHeadlessDriver() && Video.window != nullptr) {
    ScreenSize size{0, 0};
    SDL_GetWindowSize(Video.window, &size.width, &size.height);
    return size;
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return {0, 0};
  return {mode.w, mode.h};
}
