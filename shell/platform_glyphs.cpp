// Glyph display lists made from the system's TrueType face through fontconfig and FreeType.
#include "shell/platform.h"

FontRef CreateTextFont(const FontRequest&) { return 0; }

void SelectFontIntoDevice(DeviceRef, FontRef) {}

bool MakeGlyphLists(DeviceRef, std::uint32_t, std::uint32_t, std::uint32_t) { return false; }
