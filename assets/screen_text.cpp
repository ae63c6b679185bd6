// The bitmap font built from the system's TrueType face, and screen-positioned text.
#include "assets/screen_text.h"

#include <GL/gl.h>

#include <cstring>

#include "assets/picture.h"
#include "platform/platform.h"

std::uint32_t FontBase;

namespace {

// The glyphs' pixel height, and whether text is placed in picture units.
int GlyphPixelHeight = TextPixelHeight;
bool TextInPicture;

// The screen of the lines being drawn, in units of the text projection.
std::int32_t TextWidth;
std::int32_t TextHeight;

void MakeGlyphs() { MakeGlyphLists("Arial", GlyphPixelHeight, 700, 32, 96, FontBase); }

}  // namespace

void BuildTextFont() {
  // A font or lists that cannot be made leave the text invisible; the demo goes on.
  FontBase = glGenLists(96);
  MakeGlyphs();
}

void SetTextInPicture(int glyphPixelHeight) {
  TextInPicture = true;
  const int height = glyphPixelHeight < 1 ? 1 : glyphPixelHeight;
  if (height == GlyphPixelHeight) return;
  GlyphPixelHeight = height;
  if (FontBase != 0) MakeGlyphs();
}

void BeginText() {
  // Current, polygon stipple, pixel mode, lighting, depth buffer, accumulation and viewport
  // groups; enables and textures stay outside, so texturing is switched back on by hand.
  glPushAttrib(0x0B71);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel of the screen, the origin at its bottom-left corner; in a picture
  // output, one pixel of the 800 x 600 picture.
  const ScreenSize screen = TextInPicture ? ScreenSize{PictureWidth, PictureHeight} : ReadScreenSize();
  TextWidth = screen.width;
  TextHeight = screen.height;
  glOrtho(0.0, static_cast<double>(static_cast<std::uint32_t>(screen.width)), 0.0,
          static_cast<double>(static_cast<std::uint32_t>(screen.height)), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void DrawTextLine(std::int32_t x, std::int32_t y, const char* text) {
  // A start outside the screen is an invalid raster position, which draws nothing at all;
  // such a line is not even sent. Starts on the very edge are left for GL to judge.
  if (TextWidth > 0 && TextHeight > 0 && (x < 0 || x > TextWidth || y < 0 || y > TextHeight))
    return;
  // The raster position takes the current colour as the colour of the bitmaps. (Set only
  // for a line that is drawn: Mesa gives back a colour set under the attribute push only
  // once a raster position has taken it.)
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2i(x, y);
  const GLsizei length = text == nullptr ? 0 : static_cast<GLsizei>(std::strlen(text));
  glPushAttrib(GL_LIST_BIT);
  // Unsigned wrap-around: code c still reaches list FontBase + (c - 32) when FontBase < 32.
  glListBase(FontBase - 32u);
  glCallLists(length, GL_UNSIGNED_BYTE, text);
  glPopAttrib();
}

void EndText() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_TEXTURE_2D);
  glPopAttrib();
}

void PrintText(std::int32_t x, std::int32_t y, const char* text) {
  BeginText();
  DrawTextLine(x, y, text);
  EndText();
}
