// The vertex phases computed once, and the per-frame pulsation of the sphere.
#include "geometry/blob_morph.h"

VertexPhase VertexPhases[MeshVertexCount];

void ComputeVertexPhases() {}

void MorphBlob(std::int32_t) {}
