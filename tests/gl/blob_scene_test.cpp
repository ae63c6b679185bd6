// The blob scene on a real context: the transforms it leaves, where its outline and blob
// land on screen, and that the blob shows the colours texture.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/demo_assets.h"
#include "effects/blob_scene.h"
#include "geometry/blob_morph.h"
#include "tests/support/gl_context.h"

namespace {

// A 2 x 2 texture of four known colours stands in for the colours texture, so that every
// blob pixel must be one of them.
constexpr Rgb Texels[4] = {{230, 40, 40}, {40, 200, 60}, {50, 70, 220}, {220, 200, 30}};

class BlobSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    savedColors = Assets.colorsTexture;
    checker = MakeCheckerTexture(Texels);
    Assets.colorsTexture = checker;
  }
  void TearDown() override {
    Assets.colorsTexture = savedColors;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &checker);
    glLoadIdentity();
  }
  GLuint checker = 0;
  std::uint32_t savedColors = 0;
};

bool IsTexel(const Rgb& pixel) {
  for (const auto& texel : Texels) {
    if (std::abs(pixel.r - texel.r) <= 1 && std::abs(pixel.g - texel.g) <= 1 &&
        std::abs(pixel.b - texel.b) <= 1)
      return true;
  }
  return false;
}

// One vertex of a feedback buffer in window coordinates.
struct WindowPoint {
  float x, y, z;
};

}  // namespace

TEST_F(BlobSceneTest, LeavesZoomBounceAndSpinOnTheModelView) {
  // S(s, s, 1) T(0, 0, -2) [T(0, 0, d)] Ry(u / 20) Rz(u / 10), column by column.
  struct Case {
    std::int32_t elapsedMs;
    float matrix[16];
  } cases[] = {
      // u = 1: s = 0.004, no bounce, 0.05 and 0.1 degrees.
      {4001,
       {0.0039999926f, 6.981314e-06f, -0.00087266320f, 0, -6.981311e-06f, 0.0039999941f,
        1.5230862e-06f, 0, 3.4906583e-06f, 0, 0.99999962f, 0, 0, 0, -2, 1}},
      // u = 16950: zooming out at s = 2.1, bouncing by 0.7 sin(0.375 pi), 847.5 and 1695 degrees.
      {20950,
       {0.33087399f, -2.0284441f, 0.20533495f, 0, -1.2348386f, -0.54351997f, -0.76632048f, 0,
        1.6660419f, 0, -0.60876143f, 0, 0, 0, -1.3532843f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsedMs);
    // The scene as the frame draws it, on the identity; the frame then gives the matrix back.
    glLoadIdentity();
    DrawBlobScene(c.elapsedMs - 4000, c.elapsedMs);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(matrix[i], c.matrix[i], 2e-6f) << "element " << i;

    GLint depth = 0, bound = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(static_cast<GLuint>(bound), checker);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The mesh is drawn from arrays, which are switched off again.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLfloat colour[4], width = 0;
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_EQ(width, 3.0f);
  }
}

TEST_F(BlobSceneTest, MorphsTheMeshWithTheSceneTime) {
  static Vec3 drawn[MeshVertexCount];
  RenderFrameAt(9321);
  std::memcpy(drawn, Blob.mesh.vertices, sizeof drawn);
  MorphBlob(5321);
  EXPECT_EQ(std::memcmp(drawn, Blob.mesh.vertices, sizeof drawn), 0);
}

TEST_F(BlobSceneTest, PlacesOutlineAndBlobThroughTheWholeChain) {
  // The scene alone in feedback mode: the outline's four segments, then the mesh's triangles.
  // Expected window positions: the projection of the outline corners and of triangle 0 (the
  // south pole and vertices 2 and 1, morphed at u) under every transform of the scene,
  // including the mesh's own scale of 0.015 and its counter-spin of -u / 50 degrees.
  struct Case {
    std::int32_t elapsedMs;
    WindowPoint corners[4];
    WindowPoint triangle[3];
  } cases[] = {
      {12000,
       {{168.23550f, 97.20606f, 0.50505f},
        {631.76450f, 97.20606f, 0.50505f},
        {631.76450f, 502.79394f, 0.50505f},
        {168.23550f, 502.79394f, 0.50505f}},
       {{304.07492f, 277.92011f, 0.47698625f},
        {306.18912f, 274.90790f, 0.47195040f},
        {305.35212f, 276.34657f, 0.47161495f}}},
      {20950,
       {{156.64729f, 87.06637f, 0.50505f},
        {643.35271f, 87.06637f, 0.50505f},
        {643.35271f, 512.93363f, 0.50505f},
        {156.64729f, 512.93363f, 0.50505f}},
       {{538.49581f, 276.08834f, 0.17511798f},
        {541.86238f, 275.59552f, 0.18847162f},
        {545.50777f, 277.59792f, 0.18664285f}}},
  };
  std::vector<GLfloat> feedback(40000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsedMs);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    glLoadIdentity();
    DrawBlobScene(c.elapsedMs - 4000, c.elapsedMs);
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);

    // Line loop: a line token (Mesa may omit the stipple reset), two points per segment.
    const GLfloat* entry = feedback.data();
    for (int segment = 0; segment < 4; ++segment) {
      ASSERT_TRUE(entry[0] == GL_LINE_TOKEN || (segment == 0 && entry[0] == GL_LINE_RESET_TOKEN));
      const GLfloat* p = entry + 1;
      EXPECT_NEAR(p[0], c.corners[segment].x, 2e-3f) << "corner " << segment;
      EXPECT_NEAR(p[1], c.corners[segment].y, 2e-3f) << "corner " << segment;
      EXPECT_NEAR(p[2], c.corners[segment].z, 1e-4f) << "corner " << segment;
      entry += 7;
    }
    ASSERT_EQ(entry[0], GL_POLYGON_TOKEN);
    ASSERT_EQ(entry[1], 3.0f);
    for (int corner = 0; corner < 3; ++corner) {
      const GLfloat* p = entry + 2 + 3 * corner;
      EXPECT_NEAR(p[0], c.triangle[corner].x, 2e-3f) << "corner " << corner;
      EXPECT_NEAR(p[1], c.triangle[corner].y, 2e-3f) << "corner " << corner;
      EXPECT_NEAR(p[2], c.triangle[corner].z, 1e-5f) << "corner " << corner;
    }
    // Every one of the 3168 triangles is sent, each as a polygon of three corners.
    EXPECT_EQ(used, 4 * 7 + MeshTriangleCount * 11);
  }
}

TEST_F(BlobSceneTest, ShowsOutlineAndTexturedBlobAtTwelveSeconds) {
  RenderFrameAt(12000);
  // Outline corners at (+-0.64, +-0.56, -2) in eye space: 0.32 and 0.28 of the distance 2,
  // times cot(22.5 degrees) (and over the aspect 4/3 across) of the half viewport.
  const double cot = 1 / std::tan(std::acos(-1.0) / 8);
  const int right = static_cast<int>(400 + 0.32 * cot / (4.0 / 3) * 400);  // 631.8
  const int left = 800 - 1 - right;                                        // 168.2
  const int top = static_cast<int>(300 + 0.28 * cot * 300);                // 502.8
  const int bottom = 600 - 1 - top;                                        // 97.2
  struct {
    int x, y;
  } onLine[] = {{400, top}, {400, bottom}, {left, 300}, {right, 300},
                {300, top}, {500, bottom}, {left, 150}, {right, 450}};
  for (const auto& p : onLine) {
    const Rgb pixel = PixelAt(p.x, p.y);
    EXPECT_EQ(pixel.r + pixel.g + pixel.b, 3 * 255) << "at " << p.x << ", " << p.y;
  }

  // The blob is at least 0.3 across at distance 2: over 100 pixels from the centre.
  const std::vector<std::uint8_t> pixels = ReadWindowPixels();
  bool seen[4] = {};
  int strays = 0;
  for (int y = 300 - 90; y <= 300 + 90; ++y) {
    for (int x = 400 - 90; x <= 400 + 90; ++x) {
      if ((x - 400) * (x - 400) + (y - 300) * (y - 300) > 90 * 90) continue;
      const std::uint8_t* rgb = &pixels[3 * (800 * y + x)];
      const Rgb pixel = {rgb[0], rgb[1], rgb[2]};
      if (!IsTexel(pixel)) ++strays;
      for (int t = 0; t < 4; ++t) seen[t] |= pixel.r == Texels[t].r && pixel.g == Texels[t].g;
    }
  }
  EXPECT_EQ(strays, 0);
  EXPECT_GE(seen[0] + seen[1] + seen[2] + seen[3], 2);
}
