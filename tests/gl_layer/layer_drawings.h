// The same GL 1.1 drawing code compiled twice, once onto Mesa's own GL and once through the
// browser build's GL layer (which then runs on Mesa too), so that a test can compare them.
#pragma once

#include <GL/gl.h>

#define DECLARE_LAYER_DRAWINGS(space)                                              \
  namespace space {                                                                \
  /* The state the demo's set-up leaves: depth test, texturing, additive blend function. */ \
  void SetDemoState();                                                             \
  /* Glyph lists from three small bitmaps, one of them 9 pixels wide (two bytes a row). */ \
  GLuint MakeGlyphs();                                                             \
  /* Lines of glyphs in two colours, some starting off the window or partly out. */ \
  void DrawText(GLuint glyphBase);                                                 \
  /* Line loops 3 and 5 pixels wide, in perspective, over a quad that hides part of one. */ \
  void DrawWideLines();                                                            \
  /* Changes state inside glPushAttrib(mask) and pops it again. */                 \
  void ChangeStateInside(GLbitfield mask);                                         \
  /* A 16 x 8 RGB texture with its chain of halved levels. */                      \
  GLuint MakeMipmappedTexture();                                                   \
  }

DECLARE_LAYER_DRAWINGS(ThroughMesa)
DECLARE_LAYER_DRAWINGS(ThroughLayer)
