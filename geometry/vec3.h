// The three-float vector stored in meshes and grids.
#pragma once

struct Vec3 {
  float x, y, z;
};
static_assert(sizeof(Vec3) == 12);
