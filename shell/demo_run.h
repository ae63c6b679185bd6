// The state of one run of the demo: its clock, its caption counter and its key table, handed
// to each routine of the shell that reads or writes them.
#pragma once

#include <cstdint>

struct DemoRun {
  std::uint32_t startTick;  // the tick the clock counts from, read as the music starts
  std::int32_t elapsedMs;   // the demo clock, smoothed; it changes only as a frame begins
  std::int32_t frameCount;  // frames drawn since the last caption tick
  std::uint8_t keys[256];   // 1 while the key of that code is down
  // Whether the run draws the scaled picture into whatever size the drawable has, rather
  // than the window as made in its own pixels.
  bool scaledPicture;
  // The drawable's latest size, in device pixels, which the next frame takes on first.
  bool resized;
  int drawableWidth, drawableHeight;
  // The scaled picture's window, which Alt+Enter and F11 switch: fullscreen or a window of
  // that size.
  bool fullscreen;
  std::int32_t windowWidth, windowHeight;
};
