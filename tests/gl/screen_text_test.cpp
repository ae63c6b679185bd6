// The bitmap font's lists and PrintText: where its white pixels land, what state it leaves.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "assets/demo_assets.h"
#include "assets/screen_text.h"
#include "tests/support/gl_context.h"

namespace {

// Draws one line alone on a black window and reads the window back.
std::vector<std::uint8_t> TextAlone(int x, int y, const char* text) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PrintText(x, y, text);
  glFinish();
  return ReadWindowPixels();
}

int Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace

TEST(TextFont, MovesOnByTheAdvanceOfEveryCodeFrom32To127) {
  // Advance widths of the bold face in units of its 2048-unit em, at 18 pixels to the em:
  // space and "i" 569 (5 pixels), "0" 1139 (10), "H" 1479 (13), "m" 1821 (16), "W" 1933 (17);
  // hinting may round an advance by a pixel.
  struct Advance {
    int code, pixels;
  };
  const Advance known[] = {{' ', 5}, {'i', 5}, {'0', 10}, {'H', 13}, {'m', 16}, {'W', 17}};
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 800, 0, 600, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  int advances[128] = {};
  for (int code = 32; code <= 127; ++code) {
    glRasterPos2i(10, 300);
    glCallList(Assets.fontBase + static_cast<GLuint>(code - 32));
    GLfloat raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    advances[code] = static_cast<int>(raster[0]) - 10;
    EXPECT_EQ(raster[1], 300.0f) << "code " << code;
    EXPECT_GE(advances[code], 1) << "code " << code;
    EXPECT_LE(advances[code], 18) << "code " << code;
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  for (const Advance& advance : known)
    EXPECT_NEAR(advances[advance.code], advance.pixels, 1) << "'" << char(advance.code) << "'";
}

TEST(PrintText, LeavesTheCallersStateBehind) {
  // A line that starts off the screen is not drawn; the state comes back all the same.
  struct Caller {
    bool depthTest;
    GLenum matrixMode;
    int y;
  };
  const Caller callers[] = {{true, GL_MODELVIEW, 100},
                            {false, GL_PROJECTION, 100},
                            {true, GL_MODELVIEW, -40},
                            {false, GL_PROJECTION, 900}};
  const char* texts[] = {nullptr, "", "Credits"};
  for (const Caller& caller : callers)
    for (const char* text : texts) {
      SCOPED_TRACE(text == nullptr ? "null" : text);
      SCOPED_TRACE(caller.depthTest ? "depth test on" : "depth test off, projection mode");
      SCOPED_TRACE(caller.y);
      const bool depthTest = caller.depthTest;
      glMatrixMode(GL_PROJECTION);
      GLfloat projection[16];
      glGetFloatv(GL_PROJECTION_MATRIX, projection);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslatef(1, 2, -3);
      GLfloat modelview[16];
      glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
      glMatrixMode(caller.matrixMode);
      if (depthTest)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDisable(GL_TEXTURE_2D);
      glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
      glListBase(7);
      const int attribDepth = Integer(GL_ATTRIB_STACK_DEPTH);
      const int projectionDepth = Integer(GL_PROJECTION_STACK_DEPTH);
      const int modelviewDepth = Integer(GL_MODELVIEW_STACK_DEPTH);

      PrintText(100, caller.y, text);

      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      EXPECT_EQ(Integer(GL_ATTRIB_STACK_DEPTH), attribDepth);
      EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), projectionDepth);
      EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
      EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
      GLfloat after[16];
      glGetFloatv(GL_PROJECTION_MATRIX, after);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]) << "projection " << i;
      glGetFloatv(GL_MODELVIEW_MATRIX, after);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelview[i]) << "model-view " << i;
      EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), depthTest ? GL_TRUE : GL_FALSE);
      EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
      GLfloat color[4];
      glGetFloatv(GL_CURRENT_COLOR, color);
      EXPECT_EQ(color[0], 0.25f);
      EXPECT_EQ(color[1], 0.5f);
      EXPECT_EQ(color[2], 0.75f);
      EXPECT_EQ(Integer(GL_LIST_BASE), 7);
    }
  // Back to the demo's fixed state for the tests that follow.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColor4f(1, 1, 1, 1);
  glListBase(0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TEST(PrintText, SetsABoldLineOnItsBaselineFromItsStart) {
  // An "H" of an 18-pixel bold sans face: a side bearing of about 1 pixel, a cap height of
  // about 0.7 em (12 to 13 pixels), stems of about 0.15 em (3 pixels), nothing below.
  const std::vector<std::uint8_t> pixels = TextAlone(100, 200, "H");
  const Box box = WhiteBox(pixels);
  EXPECT_GE(box.left, 100);
  EXPECT_LE(box.left, 102);
  EXPECT_EQ(box.bottom, 200);
  EXPECT_GE(box.top - box.bottom + 1, 12);
  EXPECT_LE(box.top - box.bottom + 1, 13);
  int stem = 0;
  while (IsWhite(pixels, box.left + stem, 203)) ++stem;
  EXPECT_GE(stem, 3);

  // Upright: a "T" has its bar on top and its stem on the baseline.
  const std::vector<std::uint8_t> tee = TextAlone(100, 200, "T");
  const Box tBox = WhiteBox(tee);
  int topRow = 0, bottomRow = 0;
  for (int x = tBox.left; x <= tBox.right; ++x) {
    topRow += IsWhite(tee, x, tBox.top);
    bottomRow += IsWhite(tee, x, tBox.bottom);
  }
  EXPECT_EQ(tBox.bottom, 200);
  EXPECT_GT(topRow, 2 * bottomRow);

  // A longer line keeps the baseline and the cap height, and moves on glyph by glyph.
  const Box line = WhiteBox(TextAlone(100, 200, "HHxHH"));
  EXPECT_EQ(line.bottom, 200);
  EXPECT_EQ(line.top, box.top);
  EXPECT_GT(line.right, box.right + 4 * 10);
}

TEST(PrintText, SkipsALineThatStartsOffTheScreen) {
  struct Start {
    int x, y;
  };
  // Each would show glyphs on the screen if the line were drawn from there.
  const Start starts[] = {{-1, 300}, {-30, 300}, {300, -1}, {300, -10}};
  for (const Start& start : starts) {
    EXPECT_EQ(WhiteBox(TextAlone(start.x, start.y, "HHHHgg")).count, 0)
        << "start " << start.x << ", " << start.y;
  }
  EXPECT_GT(WhiteBox(TextAlone(0, 0, "HHHHgg")).count, 0);
}

TEST(PrintText, DrawsALineRunningPastTheRightEdgeUpToTheEdge) {
  // Underscores join into one rule below the baseline; this one would run on to x = 880.
  const std::vector<std::uint8_t> pixels = TextAlone(700, 300, "________________");
  int rule = -1;
  for (int y = 299; y > 290 && rule < 0; --y)
    if (IsWhite(pixels, 700, y)) rule = y;
  ASSERT_GE(rule, 0);
  for (int x = 700; x < 800; ++x) EXPECT_TRUE(IsWhite(pixels, x, rule)) << "x = " << x;
}
