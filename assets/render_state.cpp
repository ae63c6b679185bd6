// The fixed render state every frame assumes, and the one start-up build of every asset.
#include "assets/render_state.h"

#include <GL/gl.h>

#include <cstring>

#include "assets/screen_text.h"
#include "assets/texture_loader.h"
#include "geometry/blob_morph.h"
#include "geometry/cube_list.h"
#include "geometry/sphere_mesh.h"

std::uint32_t ColorsTexture;
std::uint32_t BlueTexture;

void InitRenderState() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glBlendFunc(GL_ONE, GL_ONE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
  BuildAssets();
  BuildTextFont();
}

void BuildAssets() {
  // A texture that fails to load has been reported; its surfaces are drawn untextured.
  LoadResourceTexture("Colors.bmp", ColorsTexture);
  LoadResourceTexture("Blue.bmp", BlueTexture);
  BuildSphereMesh(Mesh);
  // The morph reads the undeformed sphere from this copy every frame.
  std::memcpy(&RestMesh, &Mesh, sizeof Mesh);
  ComputeVertexPhases();
  BuildCubeList();
}
