// Prints, as JSON, what the desktop side of the seam holds that the browser page must hold
// too: the event kinds' numbers, the key code of each SDL key named on the command line (-1
// for a key the demo is not handed; an "alt+" prefix holds Alt with it) and the music size
// limit. The keys go through the SDL backend's own event translation.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/offline_soundtrack.h"

namespace {

// The code PollEvent hands out for a key-down of the key so named; -1 when none comes,
// -2 when the name is not a key SDL knows, -3 when something other than a key comes.
int DesktopCodeOf(const char* name) {
  const bool alt = std::strncmp(name, "alt+", 4) == 0;
  const SDL_Keycode key = SDL_GetKeyFromName(alt ? name + 4 : name);
  if (key == SDLK_UNKNOWN) return -2;
  SDL_Event sdl{};
  sdl.type = SDL_KEYDOWN;
  sdl.key.state = SDL_PRESSED;
  sdl.key.keysym.sym = key;
  sdl.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  sdl.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&sdl);
  // SDL may end a poll at a marker left in its queue by the one before, ahead of the event.
  Event event;
  for (int poll = 0; poll < 3; ++poll) {
    if (!PollEvent(event)) continue;
    return event.kind == EventKind::KeyDown ? event.key : -3;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!StartVideo()) return 1;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  std::printf(
      "{\"eventKinds\": {\"CloseRequest\": %d, \"KeyDown\": %d, \"KeyUp\": %d, "
      "\"Resized\": %d, \"CaptionTick\": %d},\n",
      static_cast<int>(EventKind::CloseRequest), static_cast<int>(EventKind::KeyDown),
      static_cast<int>(EventKind::KeyUp), static_cast<int>(EventKind::Resized),
      static_cast<int>(EventKind::CaptionTick));
  std::printf(" \"keyEscape\": %d,\n \"musicFileSizeMost\": %ld,\n \"keys\": {", KeyEscape,
              MusicFileSizeMost);
  for (int i = 1; i < argc; ++i)
    std::printf("%s\"%s\": %d", i > 1 ? ", " : "", argv[i], DesktopCodeOf(argv[i]));
  std::printf("}}\n");
  StopVideo();
  return 0;
}
