// The demo's picture in the window's drawable: the viewport as made, the set-up that draws the
// picture into an output of any size, and the clear that keeps the bars black.
#include "context/picture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "assets/screen_text.h"

PictureState Picture;

void ResizeViewport(std::int32_t width, std::int32_t height) {
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / height, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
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
  Picture.hasBars = area.width < outputWidth || area.height < outputHeight;
  glScissor(area.left, area.bottom, area.width, area.height);
  if (Picture.hasBars)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  Picture.scale = static_cast<float>(area.scale);
  SetTextInPicture(Picture.scale);
}

void ClearPicture() {
  if (Picture.hasBars) glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (Picture.hasBars) glEnable(GL_SCISSOR_TEST);
}
