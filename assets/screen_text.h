// The bitmap font and one line of white text at a screen pixel position.
#pragma once

#include <cstdint>

extern std::uint32_t FontBase;

void BuildTextFont();
void PrintText(std::int32_t x, std::int32_t y, const char* text);
