// The sphere mesh drawn from client arrays: its corners' positions gathered, one indexed draw.
#include "assets/mesh_arrays.h"

#include <GL/gl.h>

void DrawMesh(const SphereMesh& mesh, MeshCorners& corners) {
  for (int k = 0; k < corners.count; ++k) corners.position[k] = mesh.vertices[corners.vertex[k]];
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vec3), corners.position);
  glTexCoordPointer(2, GL_FLOAT, 0, corners.texCoord);
  glDrawElements(GL_TRIANGLES, 3 * MeshTriangleCount, GL_UNSIGNED_SHORT, corners.index);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}
