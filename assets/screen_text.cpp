// The bitmap font built from the system's TrueType face, and screen-positioned text.
#include "assets/screen_text.h"

std::uint32_t FontBase;

void BuildTextFont() {}

void PrintText(std::int32_t, std::int32_t, const char*) {}
