// The fixed render state every frame assumes, and the one start-up build of every asset.
#include "assets/render_state.h"

std::uint32_t ColorsTexture;
std::uint32_t BlueTexture;

void InitRenderState() {}

void BuildAssets() {}
