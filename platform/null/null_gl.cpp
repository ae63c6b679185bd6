// The null port's GL: every GL 1.1 and GLU call the demo makes (the list of gl_layer/calls.h),
// drawing nothing. Names are handed out so that lists and textures count as made; queries
// answer GL's defaults. A program linking this draws through no system GL at all.
#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Lists and textures count separately, as GL keeps them in separate name spaces, so a list and a
// texture may both be called 1. Both start at 1 because GL keeps 0 back: glGenLists returns it for
// failure, and texture 0 is the default one.
struct NullGl {
  GLuint nextList = 1;
  GLuint nextTexture = 1;
};
NullGl Gl;

}  // namespace

// No matrix or stack is kept, so pushes and pops cannot overflow, underflow or raise an error
// here.
void APIENTRY glMatrixMode(GLenum) {}
void APIENTRY glLoadIdentity() {}
void APIENTRY glPushMatrix() {}
void APIENTRY glPopMatrix() {}
void APIENTRY glTranslatef(GLfloat, GLfloat, GLfloat) {}
void APIENTRY glScalef(GLfloat, GLfloat, GLfloat) {}
void APIENTRY glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void APIENTRY glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void APIENTRY glFrustum(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void APIENTRY gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
void APIENTRY glMultMatrixf(const GLfloat*) {}
void APIENTRY glLoadMatrixf(const GLfloat*) {}
// The one float the demo asks for is the raster position: four of them.
void APIENTRY glGetFloatv(GLenum, GLfloat* params) {
  // The enum is ignored and four floats are written whatever was asked for, so params must have
  // room for four.
  for (int i = 0; i < 4; ++i) params[i] = 0.0f;
}
void APIENTRY glEnable(GLenum) {}
void APIENTRY glDisable(GLenum) {}
// glEnable records nothing, so the answer stays GL_FALSE even for a capability just switched on.
GLboolean APIENTRY glIsEnabled(GLenum) { return GL_FALSE; }
void APIENTRY glDepthFunc(GLenum) {}
void APIENTRY glBlendFunc(GLenum, GLenum) {}
void APIENTRY glViewport(GLint, GLint, GLsizei, GLsizei) {}
void APIENTRY glScissor(GLint, GLint, GLsizei, GLsizei) {}
void APIENTRY glColorMask(GLboolean, GLboolean, GLboolean, GLboolean) {}
void APIENTRY glColor3f(GLfloat, GLfloat, GLfloat) {}
void APIENTRY glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void APIENTRY glTexCoord2f(GLfloat, GLfloat) {}
void APIENTRY glLineWidth(GLfloat) {}
void APIENTRY glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void APIENTRY glClearDepth(GLclampd) {}
void APIENTRY glClear(GLbitfield) {}
void APIENTRY glPushAttrib(GLbitfield) {}
void APIENTRY glPopAttrib() {}
void APIENTRY glPushClientAttrib(GLbitfield) {}
void APIENTRY glPopClientAttrib() {}
// The value is dropped, so glGetIntegerv still answers 4 after the alignment has been set to 1.
void APIENTRY glPixelStorei(GLenum, GLint) {}
// The one integer the demo asks for is the unpack alignment.
void APIENTRY glGetIntegerv(GLenum, GLint* params) { *params = 4; }
void APIENTRY glHint(GLenum, GLenum) {}
void APIENTRY glShadeModel(GLenum) {}
void APIENTRY glTexEnvi(GLenum, GLenum, GLint) {}
// A loop that reads errors until none are left ends on its first call.
GLenum APIENTRY glGetError() { return GL_NO_ERROR; }
void APIENTRY glFlush() {}
void APIENTRY glFinish() {}
void APIENTRY glBegin(GLenum) {}
void APIENTRY glEnd() {}
void APIENTRY glVertex2f(GLfloat, GLfloat) {}
void APIENTRY glVertex3f(GLfloat, GLfloat, GLfloat) {}
void APIENTRY glEnableClientState(GLenum) {}
void APIENTRY glDisableClientState(GLenum) {}
// The pointer is neither kept nor read, so the draw calls below touch no client memory.
void APIENTRY glVertexPointer(GLint, GLenum, GLsizei, const GLvoid*) {}
void APIENTRY glTexCoordPointer(GLint, GLenum, GLsizei, const GLvoid*) {}
void APIENTRY glDrawArrays(GLenum, GLint, GLsizei) {}
void APIENTRY glDrawElements(GLenum, GLsizei, GLenum, const GLvoid*) {}
GLuint APIENTRY glGenLists(GLsizei range) {
  const GLuint first = Gl.nextList;
  // Moving on by the whole range keeps each block of names contiguous, as glListBase with
  // glCallLists relies on: from the start, a range of 256 returns 1 and leaves 257 for the next
  // call.
  Gl.nextList += static_cast<GLuint>(range);
  return first;
}
// Deleted names are not handed out again; the counter only moves forward.
void APIENTRY glDeleteLists(GLuint, GLsizei) {}
void APIENTRY glNewList(GLuint, GLenum) {}
void APIENTRY glEndList() {}
void APIENTRY glCallList(GLuint) {}
void APIENTRY glCallLists(GLsizei, GLenum, const GLvoid*) {}
void APIENTRY glListBase(GLuint) {}
void APIENTRY glRasterPos2i(GLint, GLint) {}
void APIENTRY glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) {}
void APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
  // A first call with n = 3 writes 1, 2, 3 and the next begins at 4; with n = 0 textures is not
  // touched.
  for (GLsizei i = 0; i < n; ++i) textures[i] = Gl.nextTexture++;
}
void APIENTRY glDeleteTextures(GLsizei, const GLuint*) {}
void APIENTRY glBindTexture(GLenum, GLuint) {}
void APIENTRY glTexParameteri(GLenum, GLenum, GLint) {}
void APIENTRY glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                           const GLvoid*) {}
GLint APIENTRY gluBuild2DMipmaps(GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) {
  // Zero is GLU's success code; any other value would be read as an error.
  return 0;
}
