// The glyph files the build records from the desktop's glyph lists for the browser build,
// which has no fonts of its own: one face and weight, one file per pixel height
// (glyphs/HEIGHT.bin beside the page), fetched by the page as the picture's size asks.
//
// A file: the pixel height (2 bytes, little end first), then each glyph as GlyphHeader and
// its bitmap as GL's glBitmap takes it (rows bottom first, packed tight, most significant bit
// first), in whole pixels as the desktop's glyph lists have them.
#pragma once

#include <cstdint>

constexpr const char* RecordedFaceName = "Arial";
constexpr int RecordedFaceWeight = 700;

struct GlyphHeader {
  std::uint8_t code;
  std::uint8_t width, height;
  std::int8_t xOrigin, yOrigin;
  std::uint8_t xMove;
};
static_assert(sizeof(GlyphHeader) == 6);
