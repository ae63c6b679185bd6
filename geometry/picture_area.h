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
