// Swaps of the SDL video backend on Wayland that never wait without end for the compositor.
#pragma once

#include <SDL2/SDL.h>

// Starts watching the frames of the window; nothing happens on any other video driver.
void WatchWaylandFrames(SDL_Window* window);
void StopWatchingWaylandFrames();
// True once the frame swapped before has been shown, within waitMs at most; then the coming
// swap is watched in turn. False: the frame is to be dropped, the swap would hang.
bool WaylandFrameMayBeSwapped(int waitMs);
