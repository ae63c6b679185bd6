// Builds the latitude-longitude sphere of radius 10: 33 rings of 48 vertices
// between the poles, 3168 textured triangles with unit face normals.
#include "geometry/sphere_mesh.h"

#include "geometry/extended_math.h"

namespace {

constexpr int RingCount = 33;
constexpr int RingSize = 48;
constexpr int NorthPole = MeshVertexCount - 1;

// Index of vertex j of ring m (rings 1..33 from the south pole).
int RingVertex(int m, int j) { return 1 + RingSize * (m - 1) + j; }

// Fills ring m with its 48 vertices at height y and radius r; j = 0 lies on the +z side.
void PlaceRing(SphereMesh& mesh, int m, float y, float r) {
  for (int j = 0; j < RingSize; ++j) {
    const Real angle = 2 * Pi * j / 48;
    mesh.vertices[RingVertex(m, j)] = {Held(r * Sin(angle)), y, Held(r * Cos(angle))};
  }
}

// Sets one corner: the vertex it indexes and its texture coordinates.
void SetCorner(MeshTriangle& triangle, int corner, int vertex, float s, float t) {
  triangle.vertexIndex[corner] = vertex;
  triangle.texCoord[corner][0] = s;
  triangle.texCoord[corner][1] = t;
}

// A corner on ring m, column c (c = 48 is the closing column, drawn with s = 3).
void SetRingCorner(MeshTriangle& triangle, int corner, int m, int c) {
  SetCorner(triangle, corner, RingVertex(m, c % RingSize), Held(Real(c) / 16),
            Held(Real{3} * m / 35));
}

}  // namespace

void BuildSphereMesh(SphereMesh& mesh) {
  mesh.vertices[0] = {0.0f, -10.0f, 0.0f};
  // Both halves place ring m at the polar angle pi m / 34 from the south pole.
  for (int m = 1; m <= 17; ++m) {
    const Real angle = 2 * Pi * m / 68;
    PlaceRing(mesh, m, Held(-10 * Cos(angle)), Held(10 * Sin(angle)));
  }
  for (int k = 1; k <= 16; ++k) {
    const Real angle = 2 * Pi * k / 68;
    PlaceRing(mesh, 17 + k, Held(10 * Sin(angle)), Held(10 * Cos(angle)));
  }
  mesh.vertices[NorthPole] = {0.0f, 10.0f, 0.0f};

  // Corners run counter-clockwise seen from outside; the texture repeats three times around.
  MeshTriangle* triangle = mesh.triangles;
  for (int j = 0; j < RingSize; ++j, ++triangle) {
    SetCorner(*triangle, 0, 0, 0.5f, 0.0f);
    SetRingCorner(*triangle, 1, 1, j + 1);
    SetRingCorner(*triangle, 2, 1, j);
  }
  for (int i = 0; i < RingCount - 1; ++i) {
    for (int j = 0; j < RingSize; ++j) {
      SetRingCorner(*triangle, 0, i + 1, j);
      SetRingCorner(*triangle, 1, i + 1, j + 1);
      SetRingCorner(*triangle, 2, i + 2, j);
      ++triangle;
      SetRingCorner(*triangle, 0, i + 1, j + 1);
      SetRingCorner(*triangle, 1, i + 2, j + 1);
      SetRingCorner(*triangle, 2, i + 2, j);
      ++triangle;
    }
  }
  for (int j = 0; j < RingSize; ++j, ++triangle) {
    SetRingCorner(*triangle, 0, RingCount, j);
    SetRingCorner(*triangle, 1, RingCount, j + 1);
    SetCorner(*triangle, 2, NorthPole, 0.5f, 1.0f);
  }

  for (MeshTriangle& face : mesh.triangles) {
    const std::int32_t* corner = face.vertexIndex;
    face.normal =
        FaceNormal(mesh.vertices[corner[0]], mesh.vertices[corner[1]], mesh.vertices[corner[2]]);
  }
}

Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 u = {Held(Real{a.x} - b.x), Held(Real{a.y} - b.y), Held(Real{a.z} - b.z)};
  const Vec3 w = {Held(Real{b.x} - c.x), Held(Real{b.y} - c.y), Held(Real{b.z} - c.z)};
  Vec3 n = {Held(Real{u.y} * w.z - Real{u.z} * w.y), Held(Real{u.z} * w.x - Real{u.x} * w.z),
            Held(Real{u.x} * w.y - Real{u.y} * w.x)};
  NormalizeVec(n);
  return n;
}

void NormalizeVec(Vec3& v) {
  const Real x = v.x, y = v.y, z = v.z;
  float length = Held(SquareRoot(x * x + y * y + z * z));
  // A zero vector stays zero rather than turning into NaNs.
  if (length == 0.0f) length = 1.0f;
  v = {Held(x / length), Held(y / length), Held(z / length)};
}

void IndexMeshCorners(const SphereMesh& mesh, MeshCorners& corners) {
  std::int32_t firstOf[MeshVertexCount];
  std::int32_t nextOf[MeshCornerMost];
  for (std::int32_t& first : firstOf) first = -1;
  corners.count = 0;
  std::uint16_t* index = corners.index;
  for (const MeshTriangle& triangle : mesh.triangles) {
    for (int corner = 0; corner < 3; ++corner) {
      const std::int32_t vertex = triangle.vertexIndex[corner];
      const float s = triangle.texCoord[corner][0];
      const float t = triangle.texCoord[corner][1];
      std::int32_t k = firstOf[vertex];
      while (k >= 0 && (corners.texCoord[k][0] != s || corners.texCoord[k][1] != t)) k = nextOf[k];
      if (k < 0) {
        k = corners.count++;
        corners.vertex[k] = vertex;
        corners.texCoord[k][0] = s;
        corners.texCoord[k][1] = t;
        nextOf[k] = firstOf[vertex];
        firstOf[vertex] = k;
      }
      *index++ = static_cast<std::uint16_t>(k);
    }
  }
}
