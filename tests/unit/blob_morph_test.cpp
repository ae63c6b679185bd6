// The phases taken from the rest sphere and the morph that pushes vertices out along rays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/blob_morph.h"

namespace {

constexpr float Pi = 3.14159265f;

// The start-up sequence: mesh, rest copy, phases.
class BlobMorphTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    BuildSphereMesh(Blob.mesh);
    std::memcpy(&Blob.rest, &Blob.mesh, sizeof Blob.mesh);
    ComputeVertexPhases();
  }
};

}  // namespace

TEST_F(BlobMorphTest, TakesPhasesFromTheRestPositions) {
  struct Case {
    int vertex;
    float xy, xz, yz;
  } cases[] = {
      {0, 5 * Pi, 0, -4 * Pi},      // (0, -10, 0): atan2(+0, -10) = pi, atan2(-10, +0) = -pi/2
      {1585, 0, 0, 4 * Pi},         // (0, 10, 0): atan2(+0, +0) = +0
      {1, 5 * Pi, 0, -11.827172f},  // 8 atan2(-9.957342, 0.922684)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertex);
    const VertexPhase& phase = Blob.phases[c.vertex];
    EXPECT_FLOAT_EQ(phase.phaseXY, c.xy);
    EXPECT_FLOAT_EQ(phase.phaseXZ, c.xz);
    EXPECT_FLOAT_EQ(phase.phaseYZ, c.yz);
  }
}

TEST_F(BlobMorphTest, ScalesEachVertexByItsWaveSum) {
  // k = 1 + 0.1 ((1 - cos(xy + 5t)) + (1 - cos(xz + 7t)) + (1 - cos(yz + 8t))), t in seconds.
  struct Case {
    int sceneMs, vertex;
    float k;
  } cases[] = {
      {0, 0, 1.2f},          {0, 1585, 1.0f},          {0, 1, 1.2260991f},
      {1000, 0, 1.2675259f}, {1000, 1585, 1.2107936f}, {1000, 1, 1.3303812f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sceneMs " << c.sceneMs << " vertex " << c.vertex);
    MorphBlob(c.sceneMs);
    const Vec3& rest = Blob.rest.vertices[c.vertex];
    const Vec3& moved = Blob.mesh.vertices[c.vertex];
    EXPECT_FLOAT_EQ(moved.x, rest.x * c.k);
    EXPECT_FLOAT_EQ(moved.y, rest.y * c.k);
    EXPECT_FLOAT_EQ(moved.z, rest.z * c.k);
  }
}

TEST_F(BlobMorphTest, DependsOnlyOnTheTimeGiven) {
  static Vec3 first[MeshVertexCount];
  MorphBlob(4321);
  std::memcpy(first, Blob.mesh.vertices, sizeof first);
  MorphBlob(17999);
  MorphBlob(4321);
  EXPECT_EQ(std::memcmp(first, Blob.mesh.vertices, sizeof first), 0);
}

TEST_F(BlobMorphTest, KeepsVerticesOnTheirRaysAndTheRestUntouched) {
  for (int sceneMs : {0, 1, 777, 17999, 24000, 2147483647}) {
    SCOPED_TRACE(sceneMs);
    MorphBlob(sceneMs);
    for (int v = 0; v < MeshVertexCount; ++v) {
      const Vec3& r = Blob.rest.vertices[v];
      const Vec3& m = Blob.mesh.vertices[v];
      const float rest[3] = {r.x, r.y, r.z}, moved[3] = {m.x, m.y, m.z};
      for (int axis = 0; axis < 3; ++axis) {
        // Same sign, 1.0 to 1.6 times as far out; zeros stay zero.
        const float ratio = rest[axis] == 0 ? 1.0f : moved[axis] / rest[axis];
        ASSERT_EQ(moved[axis] == 0, rest[axis] == 0) << "vertex " << v;
        ASSERT_GE(ratio, 1.0f - 1e-6f) << "vertex " << v;
        ASSERT_LE(ratio, 1.6f + 1e-6f) << "vertex " << v;
      }
    }
    // Corners, texture coordinates and normals keep describing the undeformed sphere.
    EXPECT_EQ(std::memcmp(Blob.mesh.triangles, Blob.rest.triangles, sizeof Blob.mesh.triangles), 0);
  }
}
