// The glyph bitmaps the build records from the desktop's glyph lists, for the browser build,
// which has no fonts of its own: one face, size and weight, each glyph as GL's glBitmap takes
// it (rows bottom first, packed tight, most significant bit first).
#pragma once

#include <cstdint>

struct RecordedFaceRequest {
  const char* name;
  int pixelHeight;
  int weight;
};

struct RecordedGlyph {
  std::uint32_t code;
  int width, height;
  float xOrigin, yOrigin, xMove, yMove;
  std::uint32_t offset;  // into RecordedGlyphBits
};

extern const RecordedFaceRequest RecordedFace;
extern const RecordedGlyph RecordedGlyphs[];
extern const int RecordedGlyphCount;
extern const std::uint8_t RecordedGlyphBits[];
