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

// Everything the frame pacing holds, in one place.
struct WaylandFrames {
  wl_display* compositor;
  wl_event_queue* queue;
  // The window's surface, as a wrapper whose events come to the queue and not to SDL's.
  wl_surface* surface;
  // The word asked for with the last swap and not heard yet.
  wl_callback* pending;
};
WaylandFrames Frames;

void OnFrameShown(void*, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  Frames.pending = nullptr;
}

const wl_callback_listener FrameListener = {OnFrameShown};

// Reads the compositor's events until the pending word comes or waitMs have passed.
void AwaitFrameShown(int waitMs) {
  const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(waitMs);
  wl_display_dispatch_queue_pending(Frames.compositor, Frames.queue);
  while (Frames.pending != nullptr) {
    if (wl_display_prepare_read_queue(Frames.compositor, Frames.queue) != 0) {
      wl_display_dispatch_queue_pending(Frames.compositor, Frames.queue);
      continue;
    }
    wl_display_flush(Frames.compositor);
    const auto left = static_cast<Sint32>(deadline - SDL_GetTicks());
    pollfd connection{wl_display_get_fd(Frames.compositor), POLLIN, 0};
    // A signal cuts the wait short too, so that the loop sees it at once.
    if (left <= 0 || poll(&connection, 1, left) <= 0) {
      wl_display_cancel_read(Frames.compositor);
      return;
    }
    if (wl_display_read_events(Frames.compositor) != 0) return;
    wl_display_dispatch_queue_pending(Frames.compositor, Frames.queue);
  }
}

}  // namespace

void WatchWaylandFrames(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return;
  Frames.compositor = info.info.wl.display;
  Frames.queue = wl_display_create_queue(Frames.compositor);
  Frames.surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(info.info.wl.surface));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(Frames.surface), Frames.queue);
}

void StopWatchingWaylandFrames() {
  if (Frames.queue == nullptr) return;
  if (Frames.pending != nullptr) wl_callback_destroy(Frames.pending);
  wl_proxy_wrapper_destroy(Frames.surface);
  wl_event_queue_destroy(Frames.queue);
  Frames.pending = nullptr;
  Frames.surface = nullptr;
  Frames.queue = nullptr;
  Frames.compositor = nullptr;
}

bool WaylandFrameMayBeSwapped(int waitMs) {
  // A broken connection fails the swap at once, and SDL reports it as a quit.
  if (Frames.queue == nullptr || wl_display_get_error(Frames.compositor) != 0) return true;
  if (Frames.pending != nullptr) AwaitFrameShown(waitMs);
  if (Frames.pending != nullptr) return false;
  // The request goes out with the commit of the swap that follows.
  Frames.pending = wl_surface_frame(Frames.surface);
  wl_callback_add_listener(Frames.pending, &FrameListener, nullptr);
  return true;
}
