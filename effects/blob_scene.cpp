// The textured blob spinning inside its outline, from 4 to 22 seconds: it zooms in, pulses
// towards the viewer in two stretches, and zooms out to nothing at the end.
#include "effects/blob_scene.h"

#include <GL/gl.h>

#include "assets/demo_assets.h"
#include "assets/mesh_arrays.h"
#include "effects/outline_square.h"
#include "geometry/blob_morph.h"
#include "geometry/extended_math.h"
#include "geometry/sphere_mesh.h"

float ComputeBlobZoom(std::int32_t u) {
  if (u < 16900) {
    const float s = Held(Real(u) / 250);
    return s > 2.0f ? 2.0f : s;
  }
  return Held(Real(18000 - u) / 500);
}

bool IsBlobBouncing(std::int32_t u) { return (u > 2800 && u < 10400) || (u > 10800 && u < 17000); }

float ComputeBlobBounce(std::int32_t u) {
  return Held(Absolute(Real{0.7} * Sin(Real(u) / 400 * Pi)));
}

void DrawBlobScene(std::int32_t u, std::int32_t) {
  DrawBlob(u, ComputeBlobZoom(u), IsBlobBouncing(u) ? ComputeBlobBounce(u) : 0.0f);
}

void DrawBlob(std::int32_t u, float zoom, float lift) {
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glColor3f(1.0f, 1.0f, 1.0f);
  glScalef(zoom, zoom, 1.0f);
  glTranslatef(0.0f, 0.0f, -2.0f);
  // The outline stays still while the blob bounces and spins inside it.
  DrawOutlineSquare(0.32f, 0.28f);
  if (lift != 0.0f) glTranslatef(0.0f, 0.0f, lift);
  glRotatef(Held(Real(u) / 20), 0.0f, 1.0f, 0.0f);
  glRotatef(Held(Real(u) / 10), 0.0f, 0.0f, 1.0f);
  MorphBlob(u);
  glPushMatrix();
  glScalef(0.015f, 0.015f, 0.015f);
  glRotatef(Held(Real(-u) / 50), 0.0f, 0.0f, 1.0f);
  glBindTexture(GL_TEXTURE_2D, Assets.colorsTexture);
  DrawMesh(Blob.mesh, Blob.corners);
  glPopMatrix();
}
