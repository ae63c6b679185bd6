// The GL 1.1 the demo uses, made by the browser build's own layer on WebGL: the matrix and
// attribute stacks on the CPU, display lists in static buffers, immediate mode and client
// arrays gathered into one stream a frame, glBitmap text from one glyph atlas, wide lines as
// quads. calls.h renames the demo's gl* calls to these.
#pragma once

#include <GL/gl.h>

// Matrices (matrices.cpp).
void LayerMatrixMode(GLenum mode);
void LayerLoadIdentity();
void LayerPushMatrix();
void LayerPopMatrix();
void LayerTranslatef(GLfloat x, GLfloat y, GLfloat z);
void LayerScalef(GLfloat x, GLfloat y, GLfloat z);
void LayerRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void LayerOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearZ,
                GLdouble farZ);
void LayerFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearZ,
                  GLdouble farZ);
void LayerPerspective(GLdouble fovy, GLdouble aspect, GLdouble nearZ, GLdouble farZ);
void LayerMultMatrixf(const GLfloat* m);
void LayerLoadMatrixf(const GLfloat* m);
void LayerGetFloatv(GLenum name, GLfloat* values);

// Tracked state and the attribute stacks, and the queries (attribs.cpp).
void LayerEnable(GLenum capability);
void LayerDisable(GLenum capability);
GLboolean LayerIsEnabled(GLenum capability);
void LayerDepthFunc(GLenum function);
void LayerBlendFunc(GLenum source, GLenum destination);
void LayerViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void LayerScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void LayerColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void LayerColor3f(GLfloat red, GLfloat green, GLfloat blue);
void LayerColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void LayerTexCoord2f(GLfloat s, GLfloat t);
void LayerLineWidth(GLfloat width);
void LayerClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void LayerClearDepth(GLclampd depth);
void LayerClear(GLbitfield mask);
void LayerPushAttrib(GLbitfield mask);
void LayerPopAttrib();
void LayerPushClientAttrib(GLbitfield mask);
void LayerPopClientAttrib();
void LayerPixelStorei(GLenum name, GLint value);
void LayerGetIntegerv(GLenum name, GLint* values);
void LayerHint(GLenum target, GLenum mode);
void LayerShadeModel(GLenum mode);
void LayerTexEnvi(GLenum target, GLenum name, GLint value);
GLenum LayerGetError();
void LayerFlush();
void LayerFinish();

// Immediate mode, client arrays and wide lines (immediate.cpp, wide_lines.cpp).
void LayerBegin(GLenum mode);
void LayerEnd();
void LayerVertex2f(GLfloat x, GLfloat y);
void LayerVertex3f(GLfloat x, GLfloat y, GLfloat z);
void LayerEnableClientState(GLenum array);
void LayerDisableClientState(GLenum array);
void LayerVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void LayerTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void LayerDrawArrays(GLenum mode, GLint first, GLsizei count);
void LayerDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);

// Display lists (lists.cpp, list_calls.cpp).
GLuint LayerGenLists(GLsizei range);
void LayerDeleteLists(GLuint list, GLsizei range);
void LayerNewList(GLuint list, GLenum mode);
void LayerEndList();
void LayerCallList(GLuint list);
void LayerCallLists(GLsizei count, GLenum type, const GLvoid* lists);
void LayerListBase(GLuint base);

// Bitmaps at the raster position, from the glyph atlas (text.cpp).
void LayerRasterPos2i(GLint x, GLint y);
void LayerBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                 GLfloat yMove, const GLubyte* bitmap);

// Textures, with a copy of each image kept to make them anew (textures.cpp, texture_calls.cpp).
void LayerGenTextures(GLsizei count, GLuint* names);
void LayerDeleteTextures(GLsizei count, const GLuint* names);
void LayerBindTexture(GLenum target, GLuint texture);
void LayerTexParameteri(GLenum target, GLenum name, GLint value);
void LayerTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                     GLsizei height, GLint border, GLenum format, GLenum type,
                     const GLvoid* pixels);
GLint LayerBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format,
                          GLenum type, const void* pixels);

// The frame and the context (context.cpp). The platform starts the layer once its WebGL
// context is current, ends each frame before the browser shows it, and tells it when the
// context is lost and when it is given back; the layer then makes anew all it held.
void LayerStart(bool instancing);
void LayerEndFrame();
// For a test that draws beside the layer in one context: WebGL's state changed behind it.
void LayerResetDevice();
void LayerContextLost();
void LayerContextRestored(bool instancing);
