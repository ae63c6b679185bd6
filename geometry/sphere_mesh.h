// The latitude-longitude sphere that the blob scenes morph and draw.
#pragma once

#include <cstdint>

#include "geometry/vec3.h"

inline constexpr int MeshVertexCount = 1586;
inline constexpr int MeshTriangleCount = 3168;

struct MeshTriangle {
  std::int32_t vertexIndex[3];
  float texCoord[3][2];
  Vec3 normal;
};

struct SphereMesh {
  Vec3 vertices[MeshVertexCount];
  MeshTriangle triangles[MeshTriangleCount];
};

// The mesh as it is drawn, from arrays: its distinct corners (a vertex with one pair of
// texture coordinates; the closing column shares its vertices with the first but not its s),
// each triangle's three corners as indices into them, and the corners' positions as the
// last draw took them from the mesh.
inline constexpr int MeshCornerMost = MeshVertexCount * 2;
struct MeshCorners {
  std::int32_t count;
  std::int32_t vertex[MeshCornerMost];
  float texCoord[MeshCornerMost][2];
  Vec3 position[MeshCornerMost];
  std::uint16_t index[3 * MeshTriangleCount];
};

static_assert(sizeof(MeshTriangle) == 48);
static_assert(sizeof(Vec3[MeshVertexCount]) == 19032);
static_assert(sizeof(SphereMesh) == 171096);

void BuildSphereMesh(SphereMesh& mesh);
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);
void NormalizeVec(Vec3& v);
// Numbers the distinct corners of the mesh's triangles, in the order first met.
void IndexMeshCorners(const SphereMesh& mesh, MeshCorners& corners);
