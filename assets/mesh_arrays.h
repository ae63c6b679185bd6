// The sphere mesh drawn from client arrays.
#pragma once

#include "geometry/sphere_mesh.h"

// Draws the mesh's triangles at its current positions, with the texture the caller bound,
// through the corners indexed from it (or from a mesh with the same triangles).
void DrawMesh(const SphereMesh& mesh, MeshCorners& corners);
