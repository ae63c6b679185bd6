// Compiles the textured cube of side 2 into a display list.
#include "geometry/cube_list.h"

std::uint32_t CubeList;

void BuildCubeList() {}
