// The bitmap font and lines of white text at screen pixel positions.
#pragma once

#include <cstdint>

// The glyphs' pixel height on the demo's own screen.
inline constexpr int TextPixelHeight = 18;

void BuildTextFont();
// From now on text is placed in units of the 800 x 600 picture, not the screen's pixels, and
// drawn at the picture's scale s: glyphs made from the face at 18 x s pixels, set where the
// 18-pixel glyphs are set, times s. When s has changed, lists already built are made anew
// for it.
void SetTextInPicture(float scale);
void PrintText(std::int32_t x, std::int32_t y, const char* text);

// Many lines in one go: BeginText sets the state that PrintText sets for each line,
// DrawTextLine draws one line at a screen pixel position, EndText gives the state back.
void BeginText();
void DrawTextLine(std::int32_t x, std::int32_t y, const char* text);
void EndText();
