// glBitmap text: every bitmap is copied once into one glyph atlas texture, and each glyph the
// raster position draws is a quad of the atlas in window pixels, one texel to one pixel, in the
// frame's stream; a whole screen of text is one draw.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// Luminance and alpha, both 255 where a bit is set and 0 elsewhere. Room for the font at its
// own size and at seven times it.
constexpr int AtlasWidth = 2048;
constexpr int AtlasHeight = 1024;
constexpr int GlyphCapacity = 2048;

struct AtlasGlyph {
  short x, y, width, height;
  float xOrigin, yOrigin, xMove, yMove;
};

struct Atlas {
  std::uint8_t pixels[AtlasWidth * AtlasHeight * 2];
  int shelfX, shelfY, shelfHeight;
  GLuint texture;  // the layer's name, made with the first glyph
  int dirtyFirst = AtlasHeight, dirtyEnd = 0;
  AtlasGlyph glyphs[GlyphCapacity];
  int glyphCount;
};
Atlas Glyphs;

struct RasterPosition {
  float x, y, z;
  bool valid;
  GLfloat color[4];
};
RasterPosition Raster;

// A place on the atlas's shelves for a width x height bitmap, with a texel of space between
// glyphs; false when there is no room left.
bool PlaceOnShelf(int width, int height, int& x, int& y) {
  if (Glyphs.shelfX + width + 1 > AtlasWidth) {
    Glyphs.shelfX = 0;
    Glyphs.shelfY += Glyphs.shelfHeight + 1;
    Glyphs.shelfHeight = 0;
  }
  if (Glyphs.shelfY + height > AtlasHeight) return false;
  x = Glyphs.shelfX;
  y = Glyphs.shelfY;
  Glyphs.shelfX += width + 1;
  if (height > Glyphs.shelfHeight) Glyphs.shelfHeight = height;
  if (y < Glyphs.dirtyFirst) Glyphs.dirtyFirst = y;
  if (y + height > Glyphs.dirtyEnd) Glyphs.dirtyEnd = y + height;
  return true;
}

bool Live[GlyphCapacity];
int Pending = -1;  // the record of the glyph being added, held while it is placed

// Glyphs no list holds any more (lists made anew at another size, a bitmap drawn at once)
// give their room and their record back: the ones still held move to the front of a fresh
// atlas, keeping their numbers. What waits to be drawn is drawn first, from the atlas as it is.
void CompactAtlas() {
  FlushStream();
  for (bool& live : Live) live = false;
  MarkListGlyphs(Live, Glyphs.glyphCount);
  if (Pending >= 0) Live[Pending] = true;
  std::uint8_t* old = static_cast<std::uint8_t*>(std::malloc(sizeof Glyphs.pixels));
  if (old == nullptr) return;
  std::memcpy(old, Glyphs.pixels, sizeof Glyphs.pixels);
  std::memset(Glyphs.pixels, 0, sizeof Glyphs.pixels);
  Glyphs.shelfX = Glyphs.shelfY = Glyphs.shelfHeight = 0;
  for (int k = 0; k < Glyphs.glyphCount; ++k) {
    AtlasGlyph& glyph = Glyphs.glyphs[k];
    if (!Live[k] || glyph.width == 0) continue;
    int x = 0, y = 0;
    if (!PlaceOnShelf(glyph.width, glyph.height, x, y)) {
      glyph.width = glyph.height = 0;
      continue;
    }
    for (int row = 0; row < glyph.height; ++row)
      std::memcpy(Glyphs.pixels + ((y + row) * AtlasWidth + x) * 2,
                  old + ((glyph.y + row) * AtlasWidth + glyph.x) * 2,
                  static_cast<std::size_t>(glyph.width) * 2);
    glyph.x = static_cast<short>(x);
    glyph.y = static_cast<short>(y);
  }
  std::free(old);
  Glyphs.dirtyFirst = 0;
  Glyphs.dirtyEnd = AtlasHeight;
  while (Glyphs.glyphCount > 0 && !Live[Glyphs.glyphCount - 1]) --Glyphs.glyphCount;
}

// A record for a new glyph: a free one after the last held, or one given back.
int NewGlyphRecord() {
  if (Glyphs.glyphCount < GlyphCapacity) return Glyphs.glyphCount++;
  CompactAtlas();
  if (Glyphs.glyphCount < GlyphCapacity) return Glyphs.glyphCount++;
  for (int k = 0; k < GlyphCapacity; ++k)
    if (!Live[k]) {
      Live[k] = true;
      return k;
    }
  return -1;
}

// The bitmap copied into the atlas. Where no room is left even after the atlas was compacted
// the glyph draws nothing but still moves the raster position; -1 when no record is left.
int AddToAtlas(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
               GLfloat yMove, const GLubyte* bitmap) {
  const int record = NewGlyphRecord();
  if (record < 0) return -1;
  AtlasGlyph glyph{0, 0, 0, 0, xOrigin, yOrigin, xMove, yMove};
  Glyphs.glyphs[record] = glyph;
  if (bitmap != nullptr && width > 0 && height > 0 && width < AtlasWidth && height < AtlasHeight) {
    int x = 0, y = 0;
    Pending = record;
    bool placed = PlaceOnShelf(width, height, x, y);
    if (!placed) {
      CompactAtlas();
      placed = PlaceOnShelf(width, height, x, y);
    }
    Pending = -1;
    if (!placed) return record;  // an empty glyph: it only moves the raster position
    glyph = {static_cast<short>(x),
             static_cast<short>(y),
             static_cast<short>(width),
             static_cast<short>(height),
             xOrigin,
             yOrigin,
             xMove,
             yMove};
    const int rowBytes = (width + 7) / 8;
    const int stride = (rowBytes + UnpackAlignment - 1) / UnpackAlignment * UnpackAlignment;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const bool set = (bitmap[row * stride + column / 8] >> (7 - column % 8)) & 1;
        std::uint8_t* texel = Glyphs.pixels + ((y + row) * AtlasWidth + x + column) * 2;
        texel[0] = texel[1] = set ? 255 : 0;
      }
    Glyphs.glyphs[record] = glyph;
  }
  return record;
}

// The atlas texture as the glyphs about to be drawn need it.
bool AtlasReady() {
  if (Glyphs.texture == 0) {
    Glyphs.texture = MakeOwnTexture(AtlasWidth, AtlasHeight, GL_LUMINANCE_ALPHA, Glyphs.pixels);
    Glyphs.dirtyFirst = AtlasHeight;
    Glyphs.dirtyEnd = 0;
  }
  if (Glyphs.dirtyEnd > Glyphs.dirtyFirst) {
    UpdateOwnTextureRows(Glyphs.texture, Glyphs.dirtyFirst, Glyphs.dirtyEnd - Glyphs.dirtyFirst);
    Glyphs.dirtyFirst = AtlasHeight;
    Glyphs.dirtyEnd = 0;
  }
  return Glyphs.texture != 0;
}

}  // namespace

void DrawGlyph(int index) {
  if (Compiling() && RecordOp({OpKind::Glyph, 0, {0, 0, 0, 0}, index})) return;
  if (index < 0 || index >= Glyphs.glyphCount || !Raster.valid) return;
  const AtlasGlyph& glyph = Glyphs.glyphs[index];
  const GLint* viewport = State.viewport;
  if (glyph.width > 0 && viewport[2] > 0 && viewport[3] > 0 && AtlasReady()) {
    DrawState state = CurrentDrawState(Primitive::Triangles);
    state.texture = Glyphs.texture;
    state.glyphs = true;
    state.blend = false;
    state.blendSource = GL_ONE;
    state.blendDestination = GL_ZERO;
    Reserved reserved;
    if (Reserve(state, 4, 6, reserved)) {
      // The bitmap's lower left corner: the raster position less the origin, on whole pixels.
      const float x0 = std::floor(Raster.x - glyph.xOrigin + 0.0001f);
      const float y0 = std::floor(Raster.y - glyph.yOrigin + 0.0001f);
      const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k) {
        const float x = x0 + corners[k][0] * glyph.width, y = y0 + corners[k][1] * glyph.height;
        const float clip[4] = {
            (x - static_cast<float>(viewport[0])) * 2 / static_cast<float>(viewport[2]) - 1,
            (y - static_cast<float>(viewport[1])) * 2 / static_cast<float>(viewport[3]) - 1,
            Raster.z * 2 - 1, 1};
        const GLfloat texCoord[2] = {(glyph.x + corners[k][0] * glyph.width) / AtlasWidth,
                                     (glyph.y + corners[k][1] * glyph.height) / AtlasHeight};
        reserved.vertices[k] = MakeVertex(clip, texCoord, Raster.color);
      }
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k = 0; k < 6; ++k)
        reserved.indices[k] = static_cast<std::uint16_t>(reserved.first + order[k]);
    }
  }
  Raster.x += glyph.xMove;
  Raster.y += glyph.yMove;
}

void ReadRasterPosition(GLfloat* values, bool& valid) {
  values[0] = Raster.x;
  values[1] = Raster.y;
  values[2] = Raster.z;
  values[3] = 1;
  valid = Raster.valid;
}

}  // namespace gl_layer

using namespace gl_layer;

// The raster position: the point through the matrices and the viewport, valid only inside the
// clip volume; it takes the current colour for the bitmaps.
void LayerRasterPos2i(GLint x, GLint y) {
  const float object[4] = {static_cast<float>(x), static_cast<float>(y), 0, 1};
  float clip[4];
  TransformPoint(ClipMatrix(), object, clip);
  const float w = clip[3];
  Raster.valid = w > 0 && clip[0] >= -w && clip[0] <= w && clip[1] >= -w && clip[1] <= w &&
                 clip[2] >= -w && clip[2] <= w;
  if (!Raster.valid) return;
  const GLint* viewport = State.viewport;
  Raster.x =
      static_cast<float>(viewport[0]) + (clip[0] / w + 1) * static_cast<float>(viewport[2]) / 2;
  Raster.y =
      static_cast<float>(viewport[1]) + (clip[1] / w + 1) * static_cast<float>(viewport[3]) / 2;
  Raster.z = (clip[2] / w + 1) / 2;
  for (int k = 0; k < 4; ++k) Raster.color[k] = State.color[k];
}

// A bitmap is read when it is given and keeps its place in the atlas for as long as the layer
// runs, whether it was compiled into a list or drawn at once.
void LayerBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                 GLfloat yMove, const GLubyte* bitmap) {
  DrawGlyph(AddToAtlas(width, height, xOrigin, yOrigin, xMove, yMove, bitmap));
}
