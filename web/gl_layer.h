// The parts of OpenGL 1.1 the demo uses that WebGL's fixed-function emulation lacks or gets
// wrong: display lists, glBitmap text, the attribute stack, mipmap building, wide lines.
// Every other call goes straight to the emulation.
#pragma once

#include <GL/gl.h>

// Display lists: compiled into our own records and replayed through the emulation.
GLuint LayerGenLists(GLsizei range);
void LayerNewList(GLuint list, GLenum mode);
void LayerEndList();
void LayerCallList(GLuint list);
void LayerCallLists(GLsizei count, GLenum type, const GLvoid* lists);
void LayerListBase(GLuint base);

// Immediate mode: recorded while a list is compiled; lines wider than one pixel become quads.
void LayerBegin(GLenum mode);
void LayerEnd();
void LayerVertex3f(GLfloat x, GLfloat y, GLfloat z);
void LayerTexCoord2f(GLfloat s, GLfloat t);
void LayerColor3f(GLfloat red, GLfloat green, GLfloat blue);
void LayerLineWidth(GLfloat width);

// Bitmaps at the raster position, drawn from one atlas texture, a whole string at once.
void LayerRasterPos2i(GLint x, GLint y);
void LayerBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                 GLfloat yMove, const GLubyte* bitmap);

// State the attribute stack saves, kept here rather than queried back from WebGL.
void LayerEnable(GLenum capability);
void LayerDisable(GLenum capability);
void LayerDepthFunc(GLenum function);
void LayerBlendFunc(GLenum source, GLenum destination);
void LayerViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void LayerBindTexture(GLenum target, GLuint texture);
void LayerMatrixMode(GLenum mode);
void LayerPushAttrib(GLbitfield mask);
void LayerPopAttrib();
void LayerPixelStorei(GLenum name, GLint value);
void LayerGetIntegerv(GLenum name, GLint* values);

// Calls WebGL has no counterpart for, or takes in another form.
void LayerHint(GLenum target, GLenum mode);
void LayerShadeModel(GLenum mode);
void LayerClearDepth(GLclampd depth);
GLint LayerBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height,
                          GLenum format, GLenum type, const void* pixels);
