// The tunnel drawn on a real GL context: the state it leaves for the scenes and the picture.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "assets/demo_assets.h"
#include "effects/wave_background.h"
#include "tests/support/gl_context.h"

TEST(WaveBackground, LeavesTheStateTheScenesExpect) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.25f, -0.5f, 0.75f);
  glRotatef(30, 0, 1, 0);
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  glEnable(GL_BLEND);
  glColor3f(0.2f, 0.3f, 0.4f);
  glBindTexture(GL_TEXTURE_2D, 0);
  DrawWaveBackground(250);  // the last strip is drawn at 0.15
  glFinish();
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[1], 1.0f);
  EXPECT_EQ(colour[2], 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, static_cast<GLint>(Assets.blueTexture));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  glLoadIdentity();
}

TEST(WaveBackground, FirstFrameIsBlackButFillsTheDepthBuffer) {
  RenderFrameAt(0);
  const std::vector<std::uint8_t> pixels = ReadWindowPixels();
  int brightest = 0;
  for (std::uint8_t value : pixels) brightest = value > brightest ? value : brightest;
  EXPECT_EQ(brightest, 0);
  GLfloat depth = 1;
  glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_LT(depth, 1.0f);
}

TEST(WaveBackground, TunnelIsLitAndBlueAtOneSecond) {
  RenderFrameAt(1000);
  const std::vector<std::uint8_t> pixels = ReadWindowPixels();
  int lit = 0, blueDominant = 0;
  long red = 0, green = 0, blue = 0;
  const int count = 800 * 600;
  for (int k = 0; k < count; ++k) {
    const int r = pixels[3 * k], g = pixels[3 * k + 1], b = pixels[3 * k + 2];
    lit += r + g + b > 60 ? 1 : 0;
    blueDominant += b > r && b > g ? 1 : 0;
    red += r;
    green += g;
    blue += b;
  }
  // Only the open far end, a few pixels across, stays black.
  EXPECT_GT(lit, count * 99 / 100);
  EXPECT_GT(blueDominant, count * 99 / 100);
  EXPECT_GT(blue, 2 * red);
  EXPECT_GT(blue, green);
}

// The first quad of every strip runs from s = -1/8 to 0. Wherever such a quad is the
// surface seen (its depth is the depth at its centre's pixel), it must show the texture
// as its neighbours do, not a hole.
TEST(WaveBackground, QuadsWithNegativeTextureCoordinatesAreDrawnTextured) {
  RenderFrameAt(1000);
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0, 0, -2);
  GLdouble modelView[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glPopMatrix();
  int seen = 0;
  for (int j = 0; j < WaveColumns - 1; ++j) {
    const Vec3 corners[4] = {WaveGrid[0][j], WaveGrid[1][j], WaveGrid[1][j + 1],
                             WaveGrid[0][j + 1]};
    double centre[3] = {0, 0, 0};
    for (const Vec3& c : corners) {
      centre[0] += c.x / 4;
      centre[1] += c.y / 4;
      centre[2] += c.z / 4;
    }
    GLdouble x, y, z;
    gluProject(centre[0], centre[1], centre[2], modelView, projection, viewport, &x, &y, &z);
    if (x < 0 || x >= 800 || y < 0 || y >= 600) continue;
    GLfloat depth = 0;
    glReadPixels(static_cast<int>(x), static_cast<int>(y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &depth);
    if (std::abs(depth - z) > 2e-3) continue;
    ++seen;
    const Rgb pixel = PixelAt(static_cast<int>(x), static_cast<int>(y));
    SCOPED_TRACE(testing::Message() << "strip " << j << " at " << x << ", " << y);
    EXPECT_GT(pixel.r + pixel.g + pixel.b, 60);
    EXPECT_GT(pixel.b, pixel.r);
  }
  EXPECT_GE(seen, 8);
}
