// The demo's picture at any output size: its area in the output, the set-up that draws it
// there, and the clear that keeps the bars black.
#include "context/picture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "assets/render_state.h"
#include "assets/screen_text.h"

float PictureScale = 1.0f;

namespace {

// Whether the output has bars that the picture's drawing must stay off.
bool PictureHasBars;

// Set by the first picture output; until then a new output size is the window's own viewport.
bool PictureOutputSet;

}  // namespace

PictureArea FitPicture(int outputWidth, int outputHeight) {
  const int width = std::max(outputWidth, 1);
  const int height = std::max(outputHeight, 1);
  PictureArea area{};
  area.scale = std::min(static_cast<double>(width) / PictureWidth,
                        static_cast<double>(height) / PictureHeight);
  // The side that limits the scale is filled; the other is the 4:3 share of it, rounded.
  if (static_cast<long long>(width) * PictureHeight >=
      static_cast<long long>(height) * PictureWidth) {
    area.height = height;
    area.width = std::min(width, static_cast<int>(std::lround(height * 4.0 / 3.0)));
  } else {
    area.width = width;
    area.height = std::min(height, static_cast<int>(std::lround(width * 3.0 / 4.0)));
  }
  area.width = std::max(area.width, 1);
  area.height = std::max(area.height, 1);
  area.left = (width - area.width) / 2;
  area.bottom = (height - area.height) / 2;
  return area;
}

void SetPictureOutput(int outputWidth, int outputHeight) {
  const PictureArea area = FitPicture(outputWidth, outputHeight);
  glViewport(area.left, area.bottom, area.width, area.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The projection of the 800 x 600 picture, whatever the rounding of its area.
  gluPerspective(45.0, static_cast<double>(PictureWidth) / PictureHeight, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Bitmaps and wide lines are not held by the viewport: the scissor keeps them off the bars.
  PictureHasBars = area.width < outputWidth || area.height < outputHeight;
  glScissor(area.left, area.bottom, area.width, area.height);
  if (PictureHasBars)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  const float scale = static_cast<float>(area.scale);
  const bool rescaled = scale != PictureScale;
  PictureScale = scale;
  SetTextInPicture(rescaled);
  PictureOutputSet = true;
}

void ResizeOutput(int width, int height) {
  if (PictureOutputSet)
    SetPictureOutput(width, height);
  else
    ResizeViewport(width, height);
}

void ClearPicture() {
  if (PictureHasBars) glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (PictureHasBars) glEnable(GL_SCISSOR_TEST);
}
