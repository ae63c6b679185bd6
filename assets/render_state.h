// The fixed render state and the start-up build of every asset.
#pragma once

#include <cstdint>

extern std::uint32_t ColorsTexture;
extern std::uint32_t BlueTexture;

void InitRenderState();
void BuildAssets();
