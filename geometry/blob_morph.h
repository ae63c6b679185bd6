// Per-vertex phases and the pulsating morph of the sphere.
#pragma once

#include <cstdint>

#include "geometry/sphere_mesh.h"

struct VertexPhase {
  float phaseXY, phaseXZ, phaseYZ;
};

// The sphere the blob scenes draw with the corners it is drawn through, the undeformed copy
// the morph reads, and the phase of every vertex.
struct BlobShape {
  SphereMesh mesh;
  SphereMesh rest;
  MeshCorners corners;
  VertexPhase phases[MeshVertexCount];
};
extern BlobShape Blob;

// Builds the sphere, its rest copy, its corners and the phases.
void BuildBlob();
void ComputeVertexPhases();
void MorphBlob(std::int32_t sceneMs);
