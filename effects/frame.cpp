// Composes each frame: clear, background, and at most one scene chosen by the clock.
#include "effects/frame.h"

#include <GL/gl.h>

#include "effects/blob_scene.h"
#include "effects/finale_scene.h"
#include "effects/tentacle_scene.h"
#include "effects/wave_background.h"
#include "shell/main_loop.h"

// Reads the clock once, so every scene test in a frame sees the same time, and draws the tunnel
// before the scene.
void RenderFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  const std::int32_t t = ElapsedMs;
  DrawWaveBackground();
  // Both bounds are strict: at t = 22000, and from 42000 to 44000, only the background shows.
  if (t > 4000 && t < 22000) DrawBlobScene();
  if (t > 22000 && t < 42000) DrawTentacleScene();
  if (t > 44000) DrawFinaleScene();
}

void DrawFrameSquare(float halfWidth, float halfHeight) {
  // Untextured lines take the plain current colour.
  glDisable(GL_TEXTURE_2D);
  glLineWidth(3.0f);
  glBegin(GL_LINE_LOOP);
  glVertex3f(-halfWidth, -halfHeight, 0.0f);
  glVertex3f(halfWidth, -halfHeight, 0.0f);
  glVertex3f(halfWidth, halfHeight, 0.0f);
  glVertex3f(-halfWidth, halfHeight, 0.0f);
  glEnd();
  glEnable(GL_TEXTURE_2D);
}
