// Per-vertex phases and the pulsating morph of the sphere.
#pragma once

#include <cstdint>

#include "geometry/sphere_mesh.h"

struct VertexPhase {
  float phaseXY, phaseXZ, phaseYZ;
};

// The sphere the blob scenes draw, the undeformed copy the morph reads, and the phase of
// every vertex.
struct BlobShape {
  SphereMesh mesh;
  SphereMesh rest;
  VertexPhase phases[MeshVertexCount];
};
extern BlobShape Blob;

// Builds the sphere, its rest copy and the phases.
void BuildBlob();
void ComputeVertexPhases();
void MorphBlob(std::int32_t sceneMs);
