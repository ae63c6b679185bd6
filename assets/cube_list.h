// The textured cube compiled once into a display list.
#pragma once

#include <cstdint>

extern std::uint32_t CubeList;

void BuildCubeList();
