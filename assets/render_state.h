// The fixed render state, the viewport and projection, and the start-up build of every asset.
#pragma once

#include <cstdint>

extern std::uint32_t ColorsTexture;
extern std::uint32_t BlueTexture;

void InitRenderState();
// The viewport over the client area and the perspective projection for its aspect ratio.
void ResizeViewport(std::int32_t width, std::int32_t height);
void BuildAssets();
