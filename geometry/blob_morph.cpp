// The vertex phases computed once from the rest sphere, and the per-frame pulsation that
// pushes every vertex out along its ray by three cosine waves.
#include "geometry/blob_morph.h"

#include "geometry/extended_math.h"

BlobShape Blob;

void BuildBlob() {
  BuildSphereMesh(Blob.mesh);
  // The morph reads the undeformed sphere from this copy every frame.
  Blob.rest = Blob.mesh;
  ComputeVertexPhases();
  IndexMeshCorners(Blob.mesh, Blob.corners);
}

void ComputeVertexPhases() {
  // Whole-number multipliers keep k continuous where atan2 jumps by 2 pi.
  for (int v = 0; v < MeshVertexCount; ++v) {
    const Vec3& rest = Blob.rest.vertices[v];
    Blob.phases[v] = {Held(5 * Atan2(rest.x, rest.y)), Held(6 * Atan2(rest.x, rest.z)),
                      Held(8 * Atan2(rest.y, rest.z))};
  }
}

void MorphBlob(std::int32_t sceneMs) {
  // Reads only the rest sphere, so the result depends on sceneMs alone.
  const float tm = Held(Real(sceneMs) / 1000);
  for (int v = 0; v < MeshVertexCount; ++v) {
    const VertexPhase& phase = Blob.phases[v];
    const Real a = 1 - Cos(phase.phaseXY + 5 * Real{tm});
    const Real b = 1 - Cos(phase.phaseXZ + 7 * Real{tm});
    const Real c = 1 - Cos(phase.phaseYZ + 8 * Real{tm});
    const float k = Held(1 + Real{0.1} * ((a + b) + c));
    const Vec3& rest = Blob.rest.vertices[v];
    Blob.mesh.vertices[v] = {Held(Real{rest.x} * k), Held(Real{rest.y} * k),
                             Held(Real{rest.z} * k)};
  }
}
