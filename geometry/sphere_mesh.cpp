// Builds and draws the latitude-longitude sphere of radius 10.
#include "geometry/sphere_mesh.h"

SphereMesh Mesh;
SphereMesh RestMesh;

void BuildSphereMesh(SphereMesh&) {}

Vec3 FaceNormal(const Vec3&, const Vec3&, const Vec3&) { return {}; }

void NormalizeVec(Vec3&) {}

void DrawMesh(const SphereMesh&) {}
