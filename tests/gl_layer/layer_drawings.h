// The same GL 1.1 drawing code compiled twice, once onto Mesa's own GL and once through the
// browser build's GL layer (which then runs on Mesa's WebGL-like part, shaders and buffers),
// so that a test can compare them.
#pragma once

#include <GL/gl.h>

// The state a drawing leaves, as glGet reads it back.
struct StateSeen {
  GLfloat color[4];
  GLboolean depthTest, blend, texture2D;
  GLboolean scissorTest;
  GLint depthFunc, blendSource, blendDestination, viewport[4], scissor[4], listBase, texture,
      matrixMode;
  GLfloat modelview[16];
};

#define DECLARE_LAYER_DRAWINGS(space) \
  namespace space { \
  /* The state the demo's set-up leaves: depth test, texturing, additive blend function. */ \
  void SetDemoState(); \
  StateSeen ReadState(); \
  /* Glyph lists from three small bitmaps, one of them 9 pixels wide (two bytes a row). */ \
  GLuint MakeGlyphs(); \
  /* Lines of glyphs in two colours, some starting off the window or partly out. */ \
  void DrawText(GLuint glyphBase); \
  /* Line loops 3 and 5 pixels wide, in perspective, over a quad that hides part of one. */ \
  void DrawWideLines(); \
  /* Changes state inside glPushAttrib(mask), matrices inside glPushMatrix, and pops them. */ \
  void ChangeStateInside(GLbitfield mask); \
  /* A 16 x 8 RGB texture with its chain of halved levels. */ \
  GLuint MakeMipmappedTexture(); \
  /* A 4 x 4 RGB texture sampled linearly from its base level, as the demo's are. */ \
  GLuint MakeTexture(); \
  /* A textured box compiled into a list. */ \
  GLuint MakeBoxList(); \
  /* The box list called under many transforms and colours, with and without the texture, \
     between immediate strips of quads in changing colours, a wide outline and a texture \
     name that has no image: the demo's kinds of draws, interleaved. */ \
  void DrawScene(GLuint boxList, GLuint texture); \
  /* Three glyph lists of 200 x 150 bitmaps whose pattern depends on round, compiled anew \
     into the lists from glGenLists(3) at base, and drawn in a line. */ \
  void MakeBigGlyphs(GLuint base, int round); \
  void DrawBigGlyphs(GLuint base); \
  /* Lists that call the glyph lists from glyphBase while they are compiled, each followed \
     by a blank bitmap of one pixel that moves the raster position on; a line through them, \
     and the raster position it leaves (x, y) in moved. */ \
  GLuint MakeCallingGlyphs(GLuint glyphBase); \
  void DrawCallingGlyphs(GLuint callingBase, GLfloat (&moved)[2]); \
  /* Triangles from client arrays through an element list, textured. */ \
  void DrawClientArrays(GLuint texture); \
  }

DECLARE_LAYER_DRAWINGS(ThroughMesa)
DECLARE_LAYER_DRAWINGS(ThroughLayer)
