// A real GL context on SDL's offscreen driver, opened once for the GL-state and pixel tests
// exactly as the demo opens its window (windowed, 800 x 600), with every asset built.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
  int r, g, b;
};

// A 2 x 2 texture sampled without blending between texels, one colour per texel in the
// order (s, t) = (0, 0), (1, 0), (0, 1), (1, 1); a stand-in whose colours a test knows.
unsigned MakeCheckerTexture(const Rgb (&texels)[4]);

// Draws the frame of the demo at that clock value, as the main loop would.
void RenderFrameAt(std::int32_t elapsedMs);

// The colour of the pixel at (x, y), counted from the bottom-left corner of the window.
Rgb PixelAt(int x, int y);

// All pixels of the window, bottom row first, 3 bytes each.
std::vector<std::uint8_t> ReadWindowPixels();

// Whether the pixel at (x, y) of the window's pixels is pure white, as only text and
// outlines are.
bool IsWhite(const std::vector<std::uint8_t>& pixels, int x, int y);

// The bounding box of the window's white pixels, bottom-left origin, and how many there are;
// left > right when there are none.
struct Box {
  int left = 800, bottom = 600, right = -1, top = -1;
  int count = 0;
};
Box WhiteBox(const std::vector<std::uint8_t>& pixels);

// The number of glCallList calls made since the last call of this function.
int CountListCalls();
