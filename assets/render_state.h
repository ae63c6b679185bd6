// The fixed render state, and the viewport and projection.
#pragma once

#include <cstdint>

// The state every frame assumes, then every asset and the font built (BuildAssets,
// BuildTextFont).
void InitRenderState();
// The viewport over the client area and the perspective projection for its aspect ratio.
void ResizeViewport(std::int32_t width, std::int32_t height);
