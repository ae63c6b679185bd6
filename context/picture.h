// The demo's picture drawn into the window's drawable: the viewport of the window as made, or
// the 800 x 600 picture fitted into an output of any size (geometry/picture_area.h), with its
// bars kept black.
#pragma once

#include <cstdint>

#include "geometry/picture_area.h"

// The picture as it is drawn now. The scale s is the factor on its line widths and its
// glyphs: 1 on the desktop, where the demo draws in the pixels of its window, and s once a
// picture output is set; bars, when the output has them, are kept off the picture's drawing.
struct PictureState {
  float scale = 1.0f;
  bool hasBars = false;
};
extern PictureState Picture;

// The viewport over the window's client area and the perspective projection for its aspect
// ratio: the demo as made, in the pixels of its window.
void ResizeViewport(std::int32_t width, std::int32_t height);

// Draws the picture into an output of W x H pixels from now on: the viewport and projection
// over the picture's area, drawing kept off the bars, the text projection in picture units
// (800 x 600 whatever the output's pixels), glyphs made at 18 x s pixels, line widths 3 x s.
// Needs the GL context current; call again whenever the output's size changes. At 800 x 600
// it draws every pixel as the fullscreen demo does.
void SetPictureOutput(int outputWidth, int outputHeight);

// Clears colour and depth over the whole output, the bars included: the first step of a frame.
void ClearPicture();
