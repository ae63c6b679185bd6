// The cube display list: compiled without drawing, and drawn with the texture once per face.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "assets/cube_list.h"
#include "assets/demo_assets.h"
#include "tests/support/gl_context.h"

static bool operator==(const Rgb& p, const Rgb& q) {
  return p.r == q.r && p.g == q.g && p.b == q.b;
}
static void PrintTo(const Rgb& p, std::ostream* out) {
  *out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

namespace {

constexpr Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0};

// A cube five units in front of the eye: its near face spans 181 pixels either side of the
// window's centre (1 / (4 tan 22.5) of 300).
void PlaceCube() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -5);
}

}  // namespace

TEST(CubeList, CompilingDrawsNothingAndTheListDrawsInTheCallersColour) {
  const std::uint32_t built = Assets.cubeList;
  EXPECT_TRUE(glIsList(built));
  PlaceCube();
  BuildCubeList();
  glFinish();
  const auto pixels = ReadWindowPixels();
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t c) { return c == 0; }));

  // The list carries no colour or texture of its own.
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 0, 1);
  glCallList(Assets.cubeList);
  glFinish();
  EXPECT_EQ(PixelAt(400, 300), (Rgb{255, 0, 255}));
  glColor3f(1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  glDeleteLists(Assets.cubeList, 1);
  Assets.cubeList = built;
}

TEST(CubeList, EveryFaceCarriesTheWholeTextureOnce) {
  // Each face turned to the eye; the texel expected a quarter of the face in from each of
  // its corners on screen: bottom-left, bottom-right, top-right, top-left. A face that
  // repeated the texture, or missed part of it, shows other texels there.
  const struct {
    const char* face;
    float angle, x, y, z;
    Rgb bottomLeft, bottomRight, topRight, topLeft;
  } views[] = {
      {"front", 0, 0, 0, 1, Red, Green, Yellow, Blue},
      {"back", 180, 0, 1, 0, Red, Green, Yellow, Blue},
      {"top", 90, 1, 0, 0, Red, Green, Yellow, Blue},
      {"bottom", -90, 1, 0, 0, Yellow, Blue, Red, Green},
      {"right", -90, 0, 1, 0, Red, Green, Yellow, Blue},
      {"left", 90, 0, 1, 0, Red, Green, Yellow, Blue},
  };
  const GLuint texture = MakeCheckerTexture({Red, Green, Blue, Yellow});
  glColor3f(1, 1, 1);
  for (const auto& view : views) {
    PlaceCube();
    glRotatef(view.angle, view.x, view.y, view.z);
    glCallList(Assets.cubeList);
    glFinish();
    EXPECT_EQ(PixelAt(310, 210), view.bottomLeft) << view.face;
    EXPECT_EQ(PixelAt(490, 210), view.bottomRight) << view.face;
    EXPECT_EQ(PixelAt(490, 390), view.topRight) << view.face;
    EXPECT_EQ(PixelAt(310, 390), view.topLeft) << view.face;
  }
  glDeleteTextures(1, &texture);
  glLoadIdentity();
}
