// The sphere's layout, its vertices, corners, texture coordinates and face normals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "geometry/sphere_mesh.h"

static_assert(offsetof(SphereMesh, triangles) == 19032);
static_assert(offsetof(MeshTriangle, texCoord) == 12);
static_assert(offsetof(MeshTriangle, normal) == 36);

namespace {

// Ring 1 sits at the polar angle pi/34: y = -10 cos(pi/34), radius 10 sin(pi/34).
constexpr float RingY = 9.957342f;
constexpr float RingR = 0.9226836f;
constexpr float Ring = 3.0f / 35;  // t advances 3/35 per ring

class SphereMeshTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BuildSphereMesh(Built); }
  static SphereMesh Built;
};
SphereMesh SphereMeshTest::Built;

void ExpectVec(const Vec3& v, float x, float y, float z, float tolerance) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

TEST_F(SphereMeshTest, PlacesPolesAndRings) {
  struct Case {
    int index;
    float x, y, z;
  } cases[] = {
      {0, 0, -10, 0},           // south pole
      {1, 0, -RingY, RingR},    // ring 1, column 0 on the +z side
      {13, RingR, -RingY, 0},   // ring 1, column 12 on the +x side
      {781, 10, 0, 0},          // the equator (ring 17), column 12
      {817, 0, RingR, RingY},   // ring 18: the first of the upper rings
      {1537, 0, RingY, RingR},  // ring 33, column 0
      {1585, 0, 10, 0},         // north pole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ExpectVec(Built.vertices[c.index], c.x, c.y, c.z, 1e-6f);
  }
}

TEST_F(SphereMeshTest, LaysOutTrianglesAndTextureCoordinates) {
  struct Case {
    int index;
    int corners[3];
    float st[3][2];
  } cases[] = {
      {0, {0, 2, 1}, {{0.5f, 0}, {0.0625f, Ring}, {0, Ring}}},
      // The last triangle of the cap closes the ring: s runs on to 3 instead of back to 0.
      {47, {0, 1, 48}, {{0.5f, 0}, {3.0f, Ring}, {2.9375f, Ring}}},
      {48, {1, 2, 49}, {{0, Ring}, {0.0625f, Ring}, {0, 2 * Ring}}},
      {49, {2, 50, 49}, {{0.0625f, Ring}, {0.0625f, 2 * Ring}, {0, 2 * Ring}}},
      // The last band pair between rings 32 and 33, closing the ring.
      {3118, {1536, 1489, 1584}, {{2.9375f, 32 * Ring}, {3.0f, 32 * Ring}, {2.9375f, 33 * Ring}}},
      {3119, {1489, 1537, 1584}, {{3.0f, 32 * Ring}, {3.0f, 33 * Ring}, {2.9375f, 33 * Ring}}},
      {3120, {1537, 1538, 1585}, {{0, 33 * Ring}, {0.0625f, 33 * Ring}, {0.5f, 1.0f}}},
      {3167, {1584, 1537, 1585}, {{2.9375f, 33 * Ring}, {3.0f, 33 * Ring}, {0.5f, 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const MeshTriangle& triangle = Built.triangles[c.index];
    for (int corner = 0; corner < 3; ++corner) {
      EXPECT_EQ(triangle.vertexIndex[corner], c.corners[corner]);
      EXPECT_FLOAT_EQ(triangle.texCoord[corner][0], c.st[corner][0]);
      EXPECT_FLOAT_EQ(triangle.texCoord[corner][1], c.st[corner][1]);
    }
  }
}

TEST_F(SphereMeshTest, UsesEveryVertexWithIndicesInRange) {
  int uses[MeshVertexCount] = {};
  for (const MeshTriangle& triangle : Built.triangles) {
    for (std::int32_t index : triangle.vertexIndex) {
      ASSERT_GE(index, 0);
      ASSERT_LT(index, MeshVertexCount);
      ++uses[index];
    }
  }
  for (int v = 0; v < MeshVertexCount; ++v) EXPECT_GT(uses[v], 0) << "vertex " << v;
}

TEST_F(SphereMeshTest, NormalsAreUnitAndPointOutward) {
  // Near the south pole the face leans slightly towards its own corners.
  ExpectVec(Built.triangles[0].normal, 0.0030270f, -0.9989284f, 0.0461828f, 1e-6f);
  ExpectVec(Built.triangles[3167].normal, -0.0030270f, 0.9989284f, 0.0461828f, 1e-6f);
  for (int t = 0; t < MeshTriangleCount; ++t) {
    const MeshTriangle& triangle = Built.triangles[t];
    const Vec3& n = triangle.normal;
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-6f) << "triangle " << t;
    float outward = 0;
    for (std::int32_t index : triangle.vertexIndex) {
      const Vec3& p = Built.vertices[index];
      outward += n.x * p.x + n.y * p.y + n.z * p.z;
    }
    EXPECT_GT(outward, 0) << "triangle " << t;
  }
}

TEST(FaceNormal, FollowsTheCornerOrder) {
  struct Case {
    Vec3 a, b, c, normal;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}},   // counter-clockwise seen from +z
      {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, -1}},  // the same face wound the other way
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},   // degenerate: stays zero, no NaN
  };
  for (const Case& c : cases) {
    const Vec3 n = FaceNormal(c.a, c.b, c.c);
    ExpectVec(n, c.normal.x, c.normal.y, c.normal.z, 0);
  }
}

TEST(NormalizeVec, ScalesToUnitLengthAndKeepsZero) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -0.25f, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    Vec3 v = c.in;
    NormalizeVec(v);
    EXPECT_FLOAT_EQ(v.x, c.out.x);
    EXPECT_FLOAT_EQ(v.y, c.out.y);
    EXPECT_FLOAT_EQ(v.z, c.out.z);
  }
}

TEST_F(SphereMeshTest, CornersStandForEveryTriangleCornerOnce) {
  // Every vertex once, and the first column's 33 ring vertices again with s = 3.
  static MeshCorners corners;
  IndexMeshCorners(Built, corners);
  EXPECT_EQ(corners.count, MeshVertexCount + 33);
  for (int k = 0; k < corners.count; ++k)
    for (int other = k + 1; other < corners.count; ++other)
      ASSERT_FALSE(corners.vertex[k] == corners.vertex[other] &&
                   corners.texCoord[k][0] == corners.texCoord[other][0] &&
                   corners.texCoord[k][1] == corners.texCoord[other][1])
          << "corners " << k << " and " << other << " are one";
  for (int i = 0; i < MeshTriangleCount; ++i) {
    const MeshTriangle& triangle = Built.triangles[i];
    for (int corner = 0; corner < 3; ++corner) {
      const int k = corners.index[3 * i + corner];
      ASSERT_LT(k, corners.count);
      EXPECT_EQ(corners.vertex[k], triangle.vertexIndex[corner]) << "triangle " << i;
      EXPECT_EQ(corners.texCoord[k][0], triangle.texCoord[corner][0]) << "triangle " << i;
      EXPECT_EQ(corners.texCoord[k][1], triangle.texCoord[corner][1]) << "triangle " << i;
    }
  }
}
