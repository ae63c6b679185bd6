// What the scenes draw with, built once at start-up: the two textures, the blob's sphere and
// the cube list.
#pragma once

#include <cstdint>

// 0 when the picture could not be loaded: its surfaces are then drawn untextured.
extern std::uint32_t ColorsTexture;
extern std::uint32_t BlueTexture;

void BuildAssets();
