// The demo's picture at any output size: what it shows fullscreen at 800 x 600, scaled by
// s = min(W / 800, H / 600), centred, with black bars filling the rest of the output.
#pragma once

inline constexpr int PictureWidth = 800;
inline constexpr int PictureHeight = 600;

// Where the picture lies in an output of W x H pixels, bottom-left origin, and its scale s.
struct PictureArea {
  int left, bottom, width, height;
  double scale;
};
PictureArea FitPicture(int outputWidth, int outputHeight);

// The picture's scale s, the factor on its line widths and its glyphs: 1 on the desktop,
// where the demo draws in the pixels of its window, and s once a picture output is set.
extern float PictureScale;

// Draws the picture into an output of W x H pixels from now on: the viewport and projection
// over the picture's area, drawing kept off the bars, the text projection in picture units
// (800 x 600 whatever the output's pixels), glyphs made at 18 x s pixels, line widths 3 x s.
// Needs the GL context current; call again whenever the output's size changes. At 800 x 600
// it draws every pixel as the fullscreen demo does.
void SetPictureOutput(int outputWidth, int outputHeight);

// The viewport for the window's new client size: ResizeViewport's until a picture output is
// set, from then on the picture drawn into an output of that size.
void ResizeOutput(int width, int height);

// Clears colour and depth over the whole output, the bars included: the first step of a frame.
void ClearPicture();
