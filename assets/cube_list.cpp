// Compiles the textured cube of side 2 into a display list, drawn 115 times a frame by the
// tentacle star.
#include "assets/cube_list.h"

#include <GL/gl.h>

#include "assets/demo_assets.h"

namespace {

struct CubeCorner {
  float s, t;
  float x, y, z;
};

// Six faces of four corners, counter-clockwise seen from outside; the texture covers each
// face once.
constexpr CubeCorner CubeCorners[24] = {
    // front, z = +1
    {0, 0, -1, -1, 1},
    {1, 0, 1, -1, 1},
    {1, 1, 1, 1, 1},
    {0, 1, -1, 1, 1},
    // back, z = -1
    {1, 0, -1, -1, -1},
    {1, 1, -1, 1, -1},
    {0, 1, 1, 1, -1},
    {0, 0, 1, -1, -1},
    // top, y = +1
    {0, 1, -1, 1, -1},
    {0, 0, -1, 1, 1},
    {1, 0, 1, 1, 1},
    {1, 1, 1, 1, -1},
    // bottom, y = -1
    {1, 1, -1, -1, -1},
    {0, 1, 1, -1, -1},
    {0, 0, 1, -1, 1},
    {1, 0, -1, -1, 1},
    // right, x = +1
    {1, 0, 1, -1, -1},
    {1, 1, 1, 1, -1},
    {0, 1, 1, 1, 1},
    {0, 0, 1, -1, 1},
    // left, x = -1
    {0, 0, -1, -1, -1},
    {1, 0, -1, -1, 1},
    {1, 1, -1, 1, 1},
    {0, 1, -1, 1, -1},
};

}  // namespace

void BuildCubeList() {
  Assets.cubeList = glGenLists(1);
  // Compile only: nothing is drawn at start-up. The list holds no texture or colour, so
  // it draws with whatever the caller has bound and set.
  glNewList(Assets.cubeList, GL_COMPILE);
  glBegin(GL_QUADS);
  for (const CubeCorner& corner : CubeCorners) {
    glTexCoord2f(corner.s, corner.t);
    glVertex3f(corner.x, corner.y, corner.z);
  }
  glEnd();
  glEndList();
}
