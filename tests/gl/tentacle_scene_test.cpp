// The cube star in whole frames: cubes per frame, what it leaves on the matrix, and the
// picture at 32 seconds.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "assets/demo_assets.h"
#include "effects/tentacle_scene.h"
#include "tests/support/gl_context.h"

TEST(TentacleScene, EveryFrameOfTheSceneDrawsOneHundredAndFifteenCubes) {
  // One central cube and six arms of 19; none on the frames either side of the scene.
  const struct {
    std::int32_t t;
    int cubes;
  } cases[] = {{22000, 0}, {22001, 115}, {29201, 115}, {32000, 115}, {41999, 115}, {42000, 0}};
  for (const auto& c : cases) {
    CountListCalls();
    RenderFrameAt(c.t);
    EXPECT_EQ(CountListCalls(), c.cubes) << "t = " << c.t;
  }
}

TEST(TentacleScene, LeavesOnlyItsPlacementAndGrowthOnTheMatrix) {
  // In front of the eye at (0, -0.05, -3), scaled by u / 10000 up to one tenth; every push
  // of the star is popped again.
  const struct {
    std::int32_t t;
    float s;
  } cases[] = {{22001, 0.0001f}, {22500, 0.05f}, {32000, 0.1f}};
  for (const auto& c : cases) {
    // The scene as the frame draws it, on the identity; the frame then gives the matrix back.
    glLoadIdentity();
    DrawTentacleScene(c.t - 22000, c.t);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1) << "t = " << c.t;
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const GLfloat expected[16] = {c.s, 0, 0, 0, 0, c.s, 0, 0, 0, 0, c.s, 0, 0, -0.05f, -3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << "t = " << c.t << ", " << i;
  }
  glLoadIdentity();
}

namespace {

// Four texels in colours that neither the outline nor the background has, sampled without
// blending, so that every textured pixel of a cube shows one of them exactly.
constexpr Rgb Texels[4] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {255, 0, 255}};

bool IsWhite(const Rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; }

}  // namespace

TEST(TentacleScene, FrameAtThirtyTwoSecondsShowsTheSquareWithTexturedCubesInside) {
  // The outline's corners (+-0.9, -0.05 +- 0.9, -3) under a 45-degree field at aspect 4:3:
  // x = 400 +- 0.3 / (4/3 tan 22.5) 400 = 182.7 and 617.3,
  // y = 300 + (0.85 or -0.95) / (3 tan 22.5) 300 = 505.2 and 70.6.
  constexpr int Left = 182, Right = 617, Bottom = 70, Top = 505;
  // Known colours stand in for the colour image; unbound, so that the scene must bind it.
  const std::uint32_t colors = Assets.colorsTexture;
  Assets.colorsTexture = MakeCheckerTexture(Texels);
  glBindTexture(GL_TEXTURE_2D, 0);
  RenderFrameAt(32000);
  const auto pixels = ReadWindowPixels();
  const auto at = [&pixels](int x, int y) {
    const std::uint8_t* p = &pixels[(y * 800 + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  };

  // A thin white line on each edge wherever the star does not hide it: white on the line,
  // not white four pixels to either side.
  const auto drawnEdge = [&at](int x, int y, int dx, int dy) {
    return IsWhite(at(x, y)) && !IsWhite(at(x - 4 * dx, y - 4 * dy)) &&
           !IsWhite(at(x + 4 * dx, y + 4 * dy));
  };
  int left = 0, right = 0, bottom = 0, top = 0, samples = 0;
  for (int i = 10; i < 425; i += 5, ++samples) {
    left += drawnEdge(Left, Bottom + i, 1, 0);
    right += drawnEdge(Right, Bottom + i, 1, 0);
    bottom += drawnEdge(Left + i, Bottom, 0, 1);
    top += drawnEdge(Left + i, Top, 0, 1);
  }
  EXPECT_GT(left, samples / 2);
  EXPECT_GT(right, samples / 2);
  EXPECT_GT(bottom, samples / 2);
  EXPECT_GT(top, samples / 2);

  // Inside the square the cubes show every texel of the bound texture.
  int shown[4] = {};
  for (int y = Bottom + 4; y < Top - 4; ++y) {
    for (int x = Left + 4; x < Right - 4; ++x) {
      const Rgb p = at(x, y);
      for (int i = 0; i < 4; ++i)
        shown[i] += p.r == Texels[i].r && p.g == Texels[i].g && p.b == Texels[i].b;
    }
  }
  for (int i = 0; i < 4; ++i) EXPECT_GT(shown[i], 1000) << "texel " << i;

  glDeleteTextures(1, &Assets.colorsTexture);
  Assets.colorsTexture = colors;
}
