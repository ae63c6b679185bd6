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

static_assert(sizeof(MeshTriangle) == 48);
static_assert(sizeof(Vec3[MeshVertexCount]) == 19032);
static_assert(sizeof(SphereMesh) == 171096);

void BuildSphereMesh(SphereMesh& mesh);
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);
void NormalizeVec(Vec3& v);
void DrawMesh(const SphereMesh& mesh);
