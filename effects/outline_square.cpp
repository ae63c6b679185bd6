// The square outline around a scene's centre piece.
#include "effects/outline_square.h"

#include <GL/gl.h>

#include "context/picture.h"

// Draws the corners through the caller's matrix in the current colour: half sides of 9 scaled by
// 0.1 span 1.8 units, while line width ignores that scale.
void DrawOutlineSquare(float halfWidth, float halfHeight) {
  glDisable(GL_TEXTURE_2D);
  glLineWidth(3.0f * Picture.scale);
  glBegin(GL_LINE_LOOP);
  glVertex3f(-halfWidth, -halfHeight, 0.0f);
  glVertex3f(halfWidth, -halfHeight, 0.0f);
  glVertex3f(halfWidth, halfHeight, 0.0f);
  glVertex3f(-halfWidth, halfHeight, 0.0f);
  glEnd();
  glEnable(GL_TEXTURE_2D);
}
