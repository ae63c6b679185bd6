// Glyph display lists made from the system's TrueType face through fontconfig and FreeType:
// fontconfig turns the requested name and weight into a face file, FreeType renders each glyph.
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "platform/platform.h"

namespace {

// A face file as fontconfig names it, and its index in the file.
struct FaceFile {
  char fileName[4096];
  int faceIndex;
};

// The largest glyph bitmap handled, in pixels either way; far above any glyph at text sizes.
constexpr int MaxGlyphSide = 256;
std::uint8_t GlyphRows[MaxGlyphSide * (MaxGlyphSide / 8)];

bool SetGlyphSize(FT_Face face, int pixelHeight) {
  // The em height, leading not counted.
  FT_Size_RequestRec size{};
  size.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  size.height = static_cast<FT_Long>(pixelHeight) * 64;
  return pixelHeight > 0 && FT_Request_Size(face, &size) == 0;
}

// Compiles the glyph FreeType has just rendered as one bitmap that starts at the pen position
// on the baseline and moves the pen on by the glyph's advance.
void CompileGlyph(const FT_GlyphSlot glyph) {
  const FT_Bitmap& bitmap = glyph->bitmap;
  const float advance = static_cast<float>((glyph->advance.x + 32) >> 6);
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || width > MaxGlyphSide || rows > MaxGlyphSide ||
      width == 0 || rows == 0) {
    glBitmap(0, 0, 0.0f, 0.0f, advance, 0.0f, nullptr);
    return;
  }
  // GL takes the bottom row first; FreeType's pitch says how to step one row down from the top.
  const int rowBytes = (width + 7) / 8;
  const int pitch = bitmap.pitch;
  const std::uint8_t* top = bitmap.buffer;
  if (pitch < 0) top -= pitch * (rows - 1);
  for (int row = 0; row < rows; ++row)
    std::memcpy(GlyphRows + (rows - 1 - row) * rowBytes, top + row * pitch,
                static_cast<std::size_t>(rowBytes));
  glBitmap(width, rows, static_cast<float>(-glyph->bitmap_left),
           static_cast<float>(rows - glyph->bitmap_top), advance, 0.0f, GlyphRows);
}

void CompileGlyphLists(FT_Face face, std::uint32_t first, std::uint32_t count,
                       std::uint32_t listBase) {
  // The rows are packed tight, most significant bit first; GL reads them at compile time.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A glyph the face cannot render keeps its list empty.
    if (FT_Load_Char(face, first + i, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    glNewList(listBase + i, GL_COMPILE);
    CompileGlyph(face->glyph);
    glEndList();
  }
  glPopClientAttrib();
}

// The face file fontconfig chooses for the name and weight; false when it knows none.
bool FindFaceFile(const char* faceName, int weight, FaceFile& face) {
  if (faceName == nullptr) return false;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPattern* match = nullptr;
  FcResult result = FcResultNoMatch;
  if (pattern != nullptr) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    match = FcFontMatch(config, pattern, &result);
  }
  FcChar8* file = nullptr;
  bool found = false;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      std::strlen(reinterpret_cast<const char*>(file)) < sizeof face.fileName) {
    face.faceIndex = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &face.faceIndex);
    std::strcpy(face.fileName, reinterpret_cast<const char*>(file));
    found = true;
  }
  if (match != nullptr) FcPatternDestroy(match);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  // Only the configuration made here goes: fontconfig itself stays up, since other parts of
  // the process (the window decorations of a Wayland desktop) share its caches.
  FcConfigDestroy(config);
  return found;
}

}  // namespace

bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase) {
  // Without lists to fill, the glyphs would be drawn at once instead of compiled.
  if (listBase == 0 || count == 0) return false;
  static FaceFile Face;
  if (!FindFaceFile(faceName, weight, Face)) return false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool made = false;
  if (FT_New_Face(library, Face.fileName, Face.faceIndex, &face) == 0) {
    made = SetGlyphSize(face, pixelHeight);
    if (made) CompileGlyphLists(face, first, count, listBase);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return made;
}
