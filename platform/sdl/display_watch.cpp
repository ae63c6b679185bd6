// Watches the display's connection from outside the libraries that use it. Its socket is found
// by the name of its other end (an X server's ".X11-unix/X" socket, the compositor's
// WAYLAND_DISPLAY), and a hang-up on it is seen by poll without reading a byte of it, so the
// libraries' own reading is left as it is. The look is taken on SDL's timer thread, which
// goes on while the demo's thread is held inside a library.
#include "platform/sdl/display_watch.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr char LostLine[] = "64K Demo: the display was lost (its server or compositor has gone)\n";
constexpr int MostDescriptors = 256;
constexpr Uint32 WatchPeriodMs = 50;
const int CrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT};

// Everything the watch holds, in one place; the timer's thread and the crash handlers read it.
struct DisplayWatch {
  const char* waylandName = "";  // the compositor's socket, as its path ends
  bool matchX11 = true, matchWayland = true;
  std::atomic<int> watched;  // the descriptor plus one; 0 while nothing is watched
  struct sigaction before[3];
  std::atomic<int> told;
  // Set while the timer thread looks, so that the watch stops only between two looks: the
  // descriptor is never polled after the driver has closed it (and its number gone to
  // another).
  std::atomic<int> looking;
};
DisplayWatch Watch;

// The loss may be found on two threads at once (the watch's and the demo's): one says it and
// ends the run, the other waits for that end.
[[noreturn]] void EndLost() {
  if (Watch.told.exchange(1) != 0)
    for (;;) Watch.told.load();
  (void)!write(STDERR_FILENO, LostLine, sizeof LostLine - 1);
  _exit(1);
}

// Whether text of that length holds part anywhere, or (tail) as its last path component.
bool Holds(const char* text, int length, const char* part, bool tail) {
  int partLength = 0;
  while (part[partLength] != '\0') ++partLength;
  for (int i = tail ? length - partLength : 0; i >= 0 && i + partLength <= length; ++i) {
    int same = 0;
    while (same < partLength && text[i + same] == part[same]) ++same;
    if (same == partLength && (!tail || i == 0 || text[i - 1] == '/')) return true;
  }
  return false;
}

// Whether the descriptor is a socket connected to the display (safe in a signal handler).
bool IsDisplaySocket(int fd) {
  sockaddr_un peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
      peer.sun_family != AF_UNIX)
    return false;
  int pathLength = static_cast<int>(length - offsetof(sockaddr_un, sun_path));
  while (pathLength > 0 && peer.sun_path[pathLength - 1] == '\0') --pathLength;
  return (Watch.matchX11 && Holds(peer.sun_path, pathLength, ".X11-unix/X", false)) ||
         (Watch.matchWayland && Watch.waylandName[0] != '\0' &&
          Holds(peer.sun_path, pathLength, Watch.waylandName, true));
}

bool HungUp(int fd) {
  pollfd connection{fd, POLLRDHUP, 0};
  return poll(&connection, 1, 0) > 0 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// A crash while the display's connection is hung up is the display's loss; any other goes on
// to the handler that was there before.
void OnCrash(int signal) {
  for (int fd = 0; fd < MostDescriptors; ++fd)
    if (IsDisplaySocket(fd) && HungUp(fd)) EndLost();
  for (int i = 0; i < 3; ++i)
    if (CrashSignals[i] == signal) sigaction(signal, &Watch.before[i], nullptr);
}

// Xlib's own answer to a broken connection prints its lines and exits through the exit
// handlers; this one says what happened.
int OnX11Lost(void*) { EndLost(); }

Uint32 OnWatchTick(Uint32 interval, void*) {
  Watch.looking.store(1);
  CheckDisplay();
  Watch.looking.store(0);
  return interval;
}

void OnGlobal(void* seat, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(seat) = true;
}

void OnGlobalGone(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener GlobalListener = {OnGlobal, OnGlobalGone};

}  // namespace

bool WaylandSeatMissing() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &GlobalListener, &seat);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return answered && !seat;
}

void GuardDisplayLoss() {
  // The last part of its path, which the socket's path ends with.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  for (const char* at = wayland; at != nullptr && *at != '\0'; ++at)
    if (at == wayland || at[-1] == '/') Watch.waylandName = at;
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  for (int i = 0; i < 3; ++i) sigaction(CrashSignals[i], &crash, &Watch.before[i]);
  // The X library, where the demo may use it, answers a broken connection with the line above.
  if (SDL_getenv("DISPLAY") == nullptr) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
  using IOErrorHandler = int (*)(void*);
  auto setHandler =
      x11 == nullptr
          ? nullptr
          : reinterpret_cast<IOErrorHandler (*)(IOErrorHandler)>(dlsym(x11, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(OnX11Lost);
}

void WatchDisplay(const char* driver) {
  Watch.matchX11 = driver != nullptr && driver[0] == 'x';
  Watch.matchWayland = driver != nullptr && driver[0] == 'w';
  for (int fd = 0; fd < MostDescriptors; ++fd) {
    if (!IsDisplaySocket(fd)) continue;
    Watch.watched.store(fd + 1);
    SDL_AddTimer(WatchPeriodMs, OnWatchTick, nullptr);
    return;
  }
}

void StopWatchingDisplay() {
  CheckDisplay();
  Watch.watched.store(0);
  while (Watch.looking.load() != 0) {}
}

void CheckDisplay() {
  const int watched = Watch.watched.load() - 1;
  if (watched >= 0 && HungUp(watched)) EndLost();
}
