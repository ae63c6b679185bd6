// The fixed render state.
#pragma once

#include <cstdint>

// The state every frame assumes, then every asset and the font built (BuildAssets,
// BuildTextFont).
void InitRenderState();