// Swaps on Wayland that never wait without end. The compositor tells a client when it has
// shown a frame, and tells a window that it has stopped showing (under a lock screen, on an
// output gone to sleep) nothing at all. At the swap interval of 1 that EGL starts with (and
// SDL leaves), every swap waits for that word on the frame before, with no time limit; so a
// swap is made only once the frame before it has been shown, and until then frames wait a
// little and are dropped. The compositor still paces the frames it shows.
#include "platform/sdl/wayland_frames.h"

#include <SDL2/SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <cstdint>

namespace {

wl_display* Compositor;
wl_event_queue* Queue;
// The window's surface, as a wrapper whose events come to Queue and not to SDL's.
wl_surface* Surface;
// The word asked for with the last swap and not heard yet.
wl_callback* Pending;

void OnFrameShown(void*, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  Pending = nullptr;
}

const wl_callback_listener FrameListener = {OnFrameShown};

// Reads the compositor's events until the pending word comes or waitMs have passed.
void AwaitFrameShown(int waitMs) {
  const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(waitMs);
  wl_display_dispatch_queue_pending(Compositor, Queue);
  while (Pending != nullptr) {
    if (wl_display_prepare_read_queue(Compositor, Queue) != 0) {
      wl_display_dispatch_queue_pending(Compositor, Queue);
      continue;
    }
    wl_display_flush(Compositor);
    const auto left = static_cast<Sint32>(deadline - SDL_GetTicks());
    pollfd connection{wl_display_get_fd(Compositor), POLLIN, 0};
    // A signal cuts the wait short too, so that the loop sees it at once.
    if (left <= 0 || poll(&connection, 1, left) <= 0) {
      wl_display_cancel_read(Compositor);
      return;
    }
    if (wl_display_read_events(Compositor) != 0) return;
    wl_display_dispatch_queue_pending(Compositor, Queue);
  }
}

}  // namespace

void WatchWaylandFrames(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return;
  Compositor = info.info.wl.display;
  Queue = wl_display_create_queue(Compositor);
  Surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(info.info.wl.surface));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(Surface), Queue);
}

void StopWatchingWaylandFrames() {
  if (Queue == nullptr) return;
  if (Pending != nullptr) wl_callback_destroy(Pending);
  wl_proxy_wrapper_destroy(Surface);
  wl_event_queue_destroy(Queue);
  Pending = nullptr;
  Surface = nullptr;
  Queue = nullptr;
  Compositor = nullptr;
}

bool WaylandFrameMayBeSwapped(int waitMs) {
  // A broken connection fails the swap at once, and SDL reports it as a quit.
  if (Queue == nullptr || wl_display_get_error(Compositor) != 0) return true;
  if (Pending != nullptr) AwaitFrameShown(waitMs);
  if (Pending != nullptr) return false;
  // The request goes out with the commit of the swap that follows.
  Pending = wl_surface_frame(Surface);
  wl_callback_add_listener(Pending, &FrameListener, nullptr);
  return true;
}
