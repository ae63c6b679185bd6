// The finale read back from the frame: the outline in place, the blob inside it and the
// credits where the scroll has carried them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/screen_text.h"
#include "effects/finale_scene.h"
#include "effects/wave_background.h"
#include "tests/support/gl_context.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

struct PlacedLine {
  int line, x, y;
};

// u = 6000, e = 400: lines 1 to 9 on the screen, line 1 at x = 350, the others at 300.
const PlacedLine LinesAt50Seconds[] = {{1, 350, 410}, {2, 300, 340}, {3, 300, 300},
                                       {4, 300, 260}, {5, 300, 220}, {6, 300, 180},
                                       {7, 300, 140}, {8, 300, 80},  {9, 300, 20}};

Pixels FrameAt(int t) {
  RenderFrameAt(t);
  return ReadWindowPixels();
}

// The background alone at t, as the frame at t has it before the scene is drawn.
Pixels BackgroundAt(int t) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  DrawWaveBackground(t);
  glFinish();
  return ReadWindowPixels();
}

// The pixels a line turns white when drawn alone from (x, y).
std::vector<int> LinePixels(int x, int y, const char* text) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PrintText(x, y, text);
  glFinish();
  const Pixels pixels = ReadWindowPixels();
  std::vector<int> white;
  for (int i = 0; i < 800 * 600; ++i)
    if (IsWhite(pixels, i % 800, i / 800)) white.push_back(i);
  return white;
}

// The centre of the white run that crosses x0 on row y, or -1.
int WhiteRunCentre(const Pixels& pixels, int x0, int y) {
  if (!IsWhite(pixels, x0, y)) return -1;
  int left = x0, right = x0;
  while (left > 0 && IsWhite(pixels, left - 1, y)) --left;
  while (right < 799 && IsWhite(pixels, right + 1, y)) ++right;
  return (left + right) / 2;
}

int WhiteRunCentreColumn(const Pixels& pixels, int x, int y0) {
  if (!IsWhite(pixels, x, y0)) return -1;
  int bottom = y0, top = y0;
  while (bottom > 0 && IsWhite(pixels, x, bottom - 1)) --bottom;
  while (top < 599 && IsWhite(pixels, x, top + 1)) ++top;
  return (bottom + top) / 2;
}

}  // namespace

TEST(FinaleScene, ShowsTheOutlineAndTheCreditsAt50Seconds) {
  const Pixels frame = FrameAt(50000);

  // The outline: half sizes 0.64 x 0.56 two units ahead under a 45-degree, 4:3 view, so
  // x = 400 -+ 0.64 / (2 tan 22.5 * 4/3) * 400 = 168.2, 631.8 and y = 300 + 202.8 = 502.8.
  EXPECT_NEAR(WhiteRunCentre(frame, 168, 120), 168, 1);
  EXPECT_NEAR(WhiteRunCentre(frame, 632, 120), 632, 1);
  EXPECT_NEAR(WhiteRunCentreColumn(frame, 200, 503), 503, 1);
  EXPECT_NEAR(WhiteRunCentreColumn(frame, 200, 97), 97, 1);

  for (const PlacedLine& expected : LinesAt50Seconds) {
    const std::vector<int> white =
        LinePixels(expected.x, expected.y, CreditLines[expected.line - 1].text);
    ASSERT_GT(white.size(), 100u) << "line " << expected.line;
    int missing = 0;
    for (const int i : white) missing += !IsWhite(frame, i % 800, i / 800);
    EXPECT_EQ(missing, 0) << "line " << expected.line;
  }
}

TEST(FinaleScene, ShowsTheBlobInTheMiddleOfItsOutlineAt50Seconds) {
  std::vector<bool> text(800 * 600);
  for (const PlacedLine& line : LinesAt50Seconds)
    for (const int i : LinePixels(line.x, line.y, CreditLines[line.line - 1].text)) text[i] = true;
  const Pixels background = BackgroundAt(50000);
  const Pixels frame = FrameAt(50000);
  // Radius 10 to 16 under the scales 0.015 and 2, about two units ahead: 109 to 175 pixels
  // from the centre, more where the tumble brings it nearer. Inside the outline (its lines
  // left out), what differs from the background and is no credit line is the blob.
  int covered = 0, discPixels = 0;
  long sumX = 0, sumY = 0, count = 0;
  int left = 800, right = -1, bottom = 600, top = -1;
  for (int y = 104; y <= 496; ++y)
    for (int x = 175; x <= 625; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * 800 + x) * 3);
      const bool differs = frame[i] != background[i] || frame[i + 1] != background[i + 1] ||
                           frame[i + 2] != background[i + 2];
      if ((x - 400) * (x - 400) + (y - 300) * (y - 300) <= 60 * 60) {
        ++discPixels;
        covered += differs;
      }
      if (!differs || text[static_cast<std::size_t>(y * 800 + x)]) continue;
      sumX += x;
      sumY += y;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  EXPECT_GT(covered, discPixels * 95 / 100);
  ASSERT_GT(count, 0);
  EXPECT_NEAR(static_cast<double>(sumX) / count, 400, 25);
  EXPECT_NEAR(static_cast<double>(sumY) / count, 300, 25);
  for (const int reach : {400 - left, right - 400, 300 - bottom, top - 300}) {
    EXPECT_GE(reach, 100);
    EXPECT_LE(reach, 230);
  }
}

TEST(FinaleScene, StartsWithTheTitleJustAboveTheBottomEdge) {
  // u = 5, e = 0: only line 1, at (350, 10); everything else is below the screen.
  const Pixels background = BackgroundAt(44005);
  const Pixels frame = FrameAt(44005);
  const std::vector<int> title = LinePixels(350, 10, CreditLines[0].text);
  int missing = 0;
  for (const int i : title) missing += !IsWhite(frame, i % 800, i / 800);
  EXPECT_EQ(missing, 0);
  // Below the outline's lower edge nothing else is white: no other line has come up yet.
  int stray = 0;
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 800; ++x)
      if (IsWhite(frame, x, y) && !IsWhite(background, x, y)) {
        const int i = y * 800 + x;
        stray += !std::binary_search(title.begin(), title.end(), i);
      }
  EXPECT_EQ(stray, 0);
}

TEST(FinaleScene, LeavesTheModelViewMatrixAsItFoundIt) {
  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  RenderFrameAt(50000);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  GLfloat matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}
