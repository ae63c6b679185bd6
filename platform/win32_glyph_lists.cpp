// The Win32 backend's glyph lists: the GDI font selected into the window's device context,
// its bitmaps made into display lists by WGL.
#include "platform/platform.h"
#include "platform/win32_window.h"

// The font stays selected for the run; it only serves to make the bitmaps.
bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase) {
  if (WindowDC == nullptr || listBase == 0) return false;
  // A negative height asks for the character height, internal leading not counted.
  HFONT font = CreateFontA(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, faceName);
  if (font == nullptr) return false;
  SelectObject(WindowDC, font);
  return wglUseFontBitmapsA(WindowDC, first, count, listBase) != 0;
}
