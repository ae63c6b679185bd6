// The textured cube compiled once into a display list.
#pragma once

#include <cstdint>

void BuildCubeList();
