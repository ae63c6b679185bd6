// Per-vertex phases and the pulsating morph of the sphere.
#pragma once

#include <cstdint>

#include "geometry/sphere_mesh.h"

struct VertexPhase {
  float PhaseXY, PhaseXZ, PhaseYZ;
};

extern VertexPhase VertexPhases[MeshVertexCount];

void ComputeVertexPhases();
void MorphBlob(std::int32_t sceneMs);
