// The glyph bitmaps the build records from the desktop's glyph lists, for the browser build,
// which has no fonts of its own: one face and weight at several sizes, each glyph as GL's
// glBitmap takes it (rows bottom first, packed tight, most significant bit first).
#pragma once

#include <cstdint>

struct RecordedFaceRequest {
  const char* name;
  int weight;
};

// In whole pixels, as the desktop's glyph lists have them.
struct RecordedGlyph {
  std::uint8_t code;
  std::uint8_t width, height;
  std::int8_t xOrigin, yOrigin;
  std::uint8_t xMove;
  std::uint32_t offset;  // into RecordedGlyphBits
};

// The glyphs of one pixel height: RecordedGlyphs[first] onwards, count of them.
struct RecordedSize {
  int pixelHeight;
  int first, count;
};

extern const RecordedFaceRequest RecordedFace;
extern const RecordedSize RecordedSizes[];
extern const int RecordedSizeCount;
extern const RecordedGlyph RecordedGlyphs[];
extern const std::uint8_t RecordedGlyphBits[];
