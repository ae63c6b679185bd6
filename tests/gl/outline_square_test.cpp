// The white outline every scene draws around itself.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "effects/outline_square.h"
#include "tests/support/gl_context.h"

TEST(OutlineSquare, OutlinesTheRectangleAndLeavesTexturingOn) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  glTranslatef(0, 0, -2);
  DrawOutlineSquare(0.32f, 0.28f);
  glFinish();
  // Half height 0.28 at depth 2 under a 45-degree field: 0.28 / (2 tan 22.5) of 300 pixels.
  const int top = 300 + static_cast<int>(0.28 / (2 * 0.41421356) * 300);
  EXPECT_EQ(PixelAt(400, top).r, 255);
  EXPECT_EQ(PixelAt(400, 300).r, 0);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 3.0f);
}
