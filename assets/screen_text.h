// The bitmap font and lines of white text at screen pixel positions.
#pragma once

#include <cstdint>

extern std::uint32_t FontBase;

void BuildTextFont();
void PrintText(std::int32_t x, std::int32_t y, const char* text);

// Many lines in one go: BeginText sets the state that PrintText sets for each line,
// DrawTextLine draws one line at a screen pixel position, EndText gives the state back.
void BeginText();
void DrawTextLine(std::int32_t x, std::int32_t y, const char* text);
void EndText();
