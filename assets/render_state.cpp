// The fixed render state every frame assumes, and the viewport and projection.
#include "assets/render_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "assets/demo_assets.h"
#include "assets/screen_text.h"

void InitRenderState() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Sums source and destination colour, clamped at 1; blending itself is not enabled here.
  glBlendFunc(GL_ONE, GL_ONE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
  BuildAssets();
  BuildTextFont();
}

void ResizeViewport(std::int32_t width, std::int32_t height) {
  // Keeps the aspect division below from dividing by zero: 800 x 0 is treated as 800 x 1.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / height, 1.0, 100.0);
  // Leaves modelview selected, so later transforms do not alter the projection.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
