// The picture drawn into outputs of other sizes: its viewport, the bars kept black, the text
// and the outlines scaled with it, and the desktop's state back at 800 x 600.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "context/picture.h"
#include "assets/screen_text.h"
#include "effects/outline_square.h"
#include "tests/support/gl_context.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

// One line alone on a black window, placed in picture units, as the output's pixels show it.
Pixels TextAlone(int x, int y, const char* text) {
  ClearPicture();
  PrintText(x, y, text);
  glFinish();
  return ReadWindowPixels();
}

// The window's own 800 x 600 picture again, as every other test expects it.
class PictureOutput : public testing::Test {
 protected:
  void TearDown() override { SetPictureOutput(800, 600); }
};

}  // namespace

TEST_F(PictureOutput, PutsTheViewportOnTheCentredPictureAndKeepsDrawingOffTheBars) {
  SetPictureOutput(800, 300);
  GLint viewport[4] = {};
  GLint scissor[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SCISSOR_BOX, scissor);
  const GLint area[4] = {200, 0, 400, 300};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(viewport[i], area[i]) << i;
    EXPECT_EQ(scissor[i], area[i]) << i;
  }
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));

  SetPictureOutput(800, 600);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(Picture.scale, 1.0f);
}

// The window as made draws over its whole client area; the picture in an output of the same
// size keeps to its 4:3 area.
TEST_F(PictureOutput, TheWindowAsMadeTakesTheWholeClientAreaThePictureItsShare) {
  GLint viewport[4] = {};
  ResizeViewport(800, 300);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLint whole[4] = {0, 0, 800, 300};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], whole[i]) << i;
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  SetPictureOutput(800, 600);
  SetPictureOutput(800, 300);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLint area[4] = {200, 0, 400, 300};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], area[i]) << i;
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(Picture.scale, 0.5f);
}

TEST_F(PictureOutput, LeavesTheBarsOfATallOutputBlackWhereACreditLineReachesTheTop) {
  // A 400 x 600 output: the picture 400 x 300 from y = 150, bars of 150 above and below.
  // At 52780 ms line 1 stands at y = 595: its glyphs rise past the picture's top edge, and
  // the last line's descenders sink below its bottom.
  glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  SetPictureOutput(400, 600);
  RenderFrameAt(52780);
  const Pixels frame = ReadWindowPixels();
  int lit = 0, whiteInside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::uint8_t* p = &frame[static_cast<std::size_t>((y * 800 + x) * 3)];
      const bool inside = y >= 150 && y < 450;
      if (!inside)
        lit += p[0] != 0 || p[1] != 0 || p[2] != 0;
      else
        whiteInside += IsWhite(frame, x, y);
    }
  EXPECT_EQ(lit, 0);
  EXPECT_GT(whiteInside, 1000);
}

TEST_F(PictureOutput, DrawsTheTextTwiceAsLargeAtTwiceTheSizeOnTheSamePlaces) {
  // The window shows the lower-left quarter of a 1600 x 1200 output.
  const char* line = "Well that is all there is to this";
  const Box small = WhiteBox(TextAlone(10, 100, line));
  SetPictureOutput(1600, 1200);
  const Box large = WhiteBox(TextAlone(10, 100, line));
  // The baseline and the start at twice the picture position; a cap height of about 26 rows,
  // the 18-pixel glyphs' 13 twice; the line's end where the 18-pixel line ends, times 2.
  EXPECT_EQ(large.bottom, 200 - (100 - small.bottom) * 2);
  EXPECT_NEAR(large.left, 2 * small.left, 2);
  EXPECT_NEAR(large.top - 200 + 1, 2 * (small.top - 100 + 1), 2);
  EXPECT_NEAR(large.right, 2 * small.right, 3);
}

TEST_F(PictureOutput, DrawsTheOutlineThreeTimesTheScaleWide) {
  SetPictureOutput(1600, 1200);
  ClearPicture();
  glLoadIdentity();
  glColor3f(1, 1, 1);
  glTranslatef(0, 0, -2);
  DrawOutlineSquare(0.32f, 0.28f);
  glFinish();
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 6.0f);
  // The bottom edge, 0.28 / (2 tan 22.5) of 600 pixels below the centre at y = 600.
  const Pixels pixels = ReadWindowPixels();
  int rows = 0;
  for (int y = 0; y < 600; ++y) rows += IsWhite(pixels, 700, y);
  EXPECT_EQ(rows, 6);
  EXPECT_TRUE(IsWhite(pixels, 700, 600 - static_cast<int>(0.28 / (2 * 0.41421356) * 600)));
}

TEST_F(PictureOutput, ComesBackToTheSamePixelsAtEightHundredBySixHundred) {
  // The glyph lists made for another size are made anew for the 800 x 600 picture.
  const char* line = "Total coding time = 2 hours.";
  const Pixels text = TextAlone(300, 200, line);
  RenderFrameAt(50000);
  const Pixels frame = ReadWindowPixels();
  SetPictureOutput(1920, 1080);
  SetPictureOutput(800, 600);
  EXPECT_TRUE(TextAlone(300, 200, line) == text);
  RenderFrameAt(50000);
  EXPECT_TRUE(ReadWindowPixels() == frame);
}
