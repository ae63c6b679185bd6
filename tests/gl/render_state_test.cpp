// The render state the demo window leaves for the first frame.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/gl_context.h"

TEST(DemoContext, ModelViewIsSelectedAfterOpening) {
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
}
