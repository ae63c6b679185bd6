// The Win32 backend's glyph lists: the GDI font selected into the window's device context,
// its bitmaps made into display lists by WGL.
#include "platform/platform.h"
#include "platform/win32/window.h"

#include <GL/gl.h>

namespace {

// A glyph without pixels (the space) must still move the raster position on. Under Wine the
// list WGL makes for it does not: a bitmap handed over as a null pointer loses its advance.
// Such lists are made anew with the same advance and an empty bitmap that is not null, as
// Windows itself makes them.
void MakeBlankGlyphsAdvance(std::uint32_t first, std::uint32_t count, std::uint32_t listBase) {
  static const GLubyte blank[4] = {};
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  for (std::uint32_t k = 0; k < count; ++k) {
    GLYPHMETRICS metrics{};
    if (GetGlyphOutlineA(Port.deviceContext, first + k, GGO_BITMAP, &metrics, 0, nullptr,
                         &identity) != 0)
      continue;
    glNewList(listBase + k, GL_COMPILE);
    glBitmap(0, 0, 0.0f, 0.0f, metrics.gmCellIncX, metrics.gmCellIncY, blank);
    glEndList();
  }
}

}  // namespace

// The font stays selected for the run; it only serves to make the bitmaps. The one it takes the
// place of, made here for lists at another size, goes.
bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase) {
  if (Port.deviceContext == nullptr || listBase == 0) return false;
  // A negative height asks for the character height, internal leading not counted.
  HFONT font =
      CreateFontA(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName);
  if (font == nullptr) return false;
  static HGDIOBJ made;
  const HGDIOBJ before = SelectObject(Port.deviceContext, font);
  if (before == made && made != nullptr) DeleteObject(made);
  made = font;
  if (!wglUseFontBitmapsA(Port.deviceContext, first, count, listBase)) return false;
  MakeBlankGlyphsAdvance(first, count, listBase);
  return true;
}
