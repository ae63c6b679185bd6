// The fixed render state every frame assumes.
#include "assets/render_state.h"

#include <GL/gl.h>

#include "assets/demo_assets.h"
#include "assets/screen_text.h"

// Sets up GL state and assets in the current context, so one must be current first.
void InitRenderState() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Where blending is enabled, colours add and clamp: 0.6 over 0.7 gives 1.0.
  glBlendFunc(GL_ONE, GL_ONE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
  BuildAssets();
  BuildTextFont();
}
