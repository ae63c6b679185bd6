// Build tool: runs the desktop's glyph-list maker against a recording stand-in for GL, at
// every pixel height from the smallest to the largest asked, and writes the bitmaps it
// compiles as one file per height for the browser build, so that the page draws the very
// glyphs the desktop demo draws, from the same face, at whatever size the picture takes.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/web/glyph_bitmaps.h"

namespace {

struct Glyph {
  GLuint list;
  int width, height;
  float xOrigin, yOrigin, xMove, yMove;
  std::vector<unsigned char> bits;
};

std::vector<Glyph> Glyphs;
GLuint CompilingList;
GLint UnpackAlignment = 4;

}  // namespace

// The GL calls the glyph-list maker makes, recorded instead of drawn.
void glNewList(GLuint list, GLenum) { CompilingList = list; }
void glEndList() { CompilingList = 0; }
void glPushClientAttrib(GLbitfield) {}
void glPopClientAttrib() {}
void glPixelStorei(GLenum name, GLint value) {
  if (name == GL_UNPACK_ALIGNMENT) UnpackAlignment = value;
}
void glBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
              GLfloat yMove, const GLubyte* bitmap) {
  Glyph glyph{CompilingList, width, height, xOrigin, yOrigin, xMove, yMove, {}};
  // Stored packed tight, whatever alignment the maker used.
  const int rowBytes = (width + 7) / 8;
  const int stride = (rowBytes + UnpackAlignment - 1) / UnpackAlignment * UnpackAlignment;
  if (bitmap != nullptr)
    for (int row = 0; row < height; ++row)
      glyph.bits.insert(glyph.bits.end(), bitmap + row * stride, bitmap + row * stride + rowBytes);
  if (bitmap == nullptr) glyph.width = glyph.height = 0;
  Glyphs.push_back(glyph);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: record_glyphs FOLDER SMALLEST_HEIGHT LARGEST_HEIGHT\n");
    return 2;
  }
  constexpr std::uint32_t First = 32, Count = 96, Base = 1;
  const int smallest = std::atoi(argv[2]), largest = std::atoi(argv[3]);
  if (smallest <= 0 || largest < smallest) {
    std::fprintf(stderr, "record_glyphs: no heights from %s to %s\n", argv[2], argv[3]);
    return 2;
  }
  for (int pixelHeight = smallest; pixelHeight <= largest; ++pixelHeight) {
    Glyphs.clear();
    if (!MakeGlyphLists(RecordedFaceName, pixelHeight, RecordedFaceWeight, First, Count, Base)) {
      std::fprintf(stderr, "record_glyphs: no face for \"%s\" at %d pixels\n", RecordedFaceName,
                   pixelHeight);
      return 1;
    }
    std::vector<unsigned char> file{static_cast<unsigned char>(pixelHeight & 0xff),
                                    static_cast<unsigned char>(pixelHeight >> 8)};
    for (const Glyph& glyph : Glyphs) {
      // The desktop's glyphs sit on whole pixels and move on by whole pixels, along the line.
      const bool whole = glyph.xOrigin == static_cast<int>(glyph.xOrigin) &&
                         glyph.yOrigin == static_cast<int>(glyph.yOrigin) &&
                         glyph.xMove == static_cast<int>(glyph.xMove) && glyph.yMove == 0 &&
                         glyph.width < 256 && glyph.height < 256 && glyph.xOrigin >= -128 &&
                         glyph.xOrigin < 128 && glyph.yOrigin >= -128 && glyph.yOrigin < 128 &&
                         glyph.xMove >= 0 && glyph.xMove < 256;
      if (!whole) {
        std::fprintf(stderr, "record_glyphs: glyph %u at %d pixels is not on whole pixels\n",
                     glyph.list - Base + First, pixelHeight);
        return 1;
      }
      const GlyphHeader header{static_cast<std::uint8_t>(glyph.list - Base + First),
                               static_cast<std::uint8_t>(glyph.width),
                               static_cast<std::uint8_t>(glyph.height),
                               static_cast<std::int8_t>(glyph.xOrigin),
                               static_cast<std::int8_t>(glyph.yOrigin),
                               static_cast<std::uint8_t>(glyph.xMove)};
      const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
      file.insert(file.end(), bytes, bytes + sizeof header);
      file.insert(file.end(), glyph.bits.begin(), glyph.bits.end());
    }
    char name[4200];
    std::snprintf(name, sizeof name, "%s/%d.bin", argv[1], pixelHeight);
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr) {
      std::perror(name);
      return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written) {
      std::perror(name);
      return 1;
    }
  }
  return 0;
}
