// The bitmap font built from the system's TrueType face, and screen-positioned text.
#include "assets/screen_text.h"

#include <GL/gl.h>

#include <cstring>

#include "platform/platform.h"

std::uint32_t FontBase;

void BuildTextFont() {
  // A font or lists that cannot be made leave the text invisible; the demo goes on.
  FontBase = glGenLists(96);
  MakeGlyphLists("Arial", 18, 700, 32, 96, FontBase);
}

void PrintText(std::int32_t x, std::int32_t y, const char* text) {
  // Current, polygon stipple, pixel mode, lighting, depth buffer, accumulation and viewport
  // groups; enables and textures stay outside, so texturing is switched back on by hand.
  glPushAttrib(0x0B71);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel of the screen, the origin at its bottom-left corner.
  const ScreenSize screen = ReadScreenSize();
  glOrtho(0.0, static_cast<double>(static_cast<std::uint32_t>(screen.width)), 0.0,
          static_cast<double>(static_cast<std::uint32_t>(screen.height)), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The raster position takes the current colour as the colour of the bitmaps.
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2i(x, y);
  const GLsizei length = text == nullptr ? 0 : static_cast<GLsizei>(std::strlen(text));
  glPushAttrib(GL_LIST_BIT);
  // Unsigned wrap-around: code c still reaches list FontBase + (c - 32) when FontBase < 32.
  glListBase(FontBase - 32u);
  glCallLists(length, GL_UNSIGNED_BYTE, text);
  glPopAttrib();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_TEXTURE_2D);
  glPopAttrib();
}
