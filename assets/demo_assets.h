// What the scenes draw with, built once at start-up: the two textures, the blob's sphere, the
// cube list and the font.
#pragma once

#include <cstdint>

// The GL names of the assets, each 0 until it is made. A texture stays 0 when its picture
// could not be loaded: its surfaces are then drawn untextured. The font is the first of 96
// glyph lists, one for each character code from 32 (assets/screen_text.h).
struct DemoAssets {
  std::uint32_t colorsTexture;
  std::uint32_t blueTexture;
  std::uint32_t cubeList;
  std::uint32_t fontBase;
};
extern DemoAssets Assets;

void BuildAssets();
