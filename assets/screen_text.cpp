// The bitmap font built from the system's TrueType face, and screen-positioned text.
#include "assets/screen_text.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "assets/demo_assets.h"
#include "geometry/picture_area.h"
#include "platform/platform.h"

namespace {

// Everything the text holds beside the font's lists, in one place.
struct ScreenText {
  // The picture's scale once text is placed in picture units; 0 before, the font made at its
  // 18 pixels.
  float scale;
  // At a scale other than 1: the glyphs at 18 x s pixels, which the font's lists call.
  std::uint32_t scaledGlyphBase;
  // The screen of the lines being drawn, in units of the text projection.
  std::int32_t width, height;
  // Set once a picture output is: the desktop demo never scales its glyphs, and so carries
  // none of the code that does.
  void (*scaleFont)();
};
ScreenText Text;

void MakeGlyphs(int pixelHeight, std::uint32_t listBase) {
  MakeGlyphLists("Arial", pixelHeight, 700, 32, 96, listBase);
}

// How far each of the 96 lists from listBase moves the raster position, in pixels. Nothing is
// drawn: the colour writes are off, and so is the depth test, without which depth is not written.
void MeasureAdvances(std::uint32_t listBase, float (&advances)[96]) {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIST_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  for (std::uint32_t i = 0; i < 96; ++i) {
    GLfloat before[4];
    GLfloat after[4];
    glRasterPos2i(0, 0);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    glCallList(listBase + i);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    advances[i] = after[0] - before[0];
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

// The picture's text at scale s: each glyph made from the face at 18 x s pixels, placed where
// the 18-pixel glyph lands in the 800 x 600 picture, times s. Hinting rounds advances to
// whole pixels at each size, so the face's own advances at 18 x s would let a line drift by
// several picture pixels. The font's lists hold the 18-pixel glyphs on entry; each of them
// becomes a call of the scaled glyph and a move that makes up the difference in advance.
void ScaleGlyphs() {
  float pictureAdvances[96];
  MeasureAdvances(Assets.fontBase, pictureAdvances);
  if (Text.scaledGlyphBase == 0) Text.scaledGlyphBase = glGenLists(96);
  if (Text.scaledGlyphBase == 0) return;
  const long height = std::lround(TextPixelHeight * Text.scale);
  MakeGlyphs(height < 1 ? 1 : static_cast<int>(height), Text.scaledGlyphBase);
  float scaledAdvances[96];
  MeasureAdvances(Text.scaledGlyphBase, scaledAdvances);
  for (std::uint32_t i = 0; i < 96; ++i) {
    glNewList(Assets.fontBase + i, GL_COMPILE);
    glCallList(Text.scaledGlyphBase + i);
    // A blank bitmap of one pixel: Mesa records no move for an empty one made under the
    // demo's unpack state.
    static const GLubyte blank[4] = {};
    glBitmap(1, 1, 0.0f, 0.0f, pictureAdvances[i] * Text.scale - scaledAdvances[i], 0.0f, blank);
    glEndList();
  }
}

// The font's lists for the current scale.
void MakeFont() {
  MakeGlyphs(TextPixelHeight, Assets.fontBase);
  if (Text.scale != 1.0f && Text.scaleFont != nullptr) Text.scaleFont();
}

}  // namespace

void BuildTextFont() {
  // A font or lists that cannot be made leave the text invisible; the demo goes on.
  Assets.fontBase = glGenLists(96);
  MakeFont();
}

void SetTextInPicture(float scale) {
  const bool rescaled = scale != (Text.scale != 0.0f ? Text.scale : 1.0f);
  Text.scale = scale;
  Text.scaleFont = ScaleGlyphs;
  if (rescaled && Assets.fontBase != 0) MakeFont();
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
  const ScreenSize screen =
      Text.scale != 0.0f ? ScreenSize{PictureWidth, PictureHeight} : ReadScreenSize();
  Text.width = screen.width;
  Text.height = screen.height;
  glOrtho(0.0, static_cast<double>(static_cast<std::uint32_t>(screen.width)), 0.0,
          static_cast<double>(static_cast<std::uint32_t>(screen.height)), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void DrawTextLine(std::int32_t x, std::int32_t y, const char* text) {
  // A start outside the screen is an invalid raster position, which draws nothing at all;
  // such a line is not even sent. Starts on the very edge are left for GL to judge.
  if (Text.width > 0 && Text.height > 0 && (x < 0 || x > Text.width || y < 0 || y > Text.height))
    return;
  // The raster position takes the current colour as the colour of the bitmaps. (Set only
  // for a line that is drawn: Mesa gives back a colour set under the attribute push only
  // once a raster position has taken it.)
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2i(x, y);
  const GLsizei length = text == nullptr ? 0 : static_cast<GLsizei>(std::strlen(text));
  glPushAttrib(GL_LIST_BIT);
  // Unsigned wrap-around: code c still reaches list fontBase + (c - 32) when fontBase < 32.
  glListBase(Assets.fontBase - 32u);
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
