// Included before every source of the browser build but the layer's own: each GL 1.1 call the
// demo makes is renamed to the layer's, so the demo's code stays as it is on the desktop. A
// gl* call missing here would reach WebGL unseen by the layer; the build's check of the
// objects (check_gl_calls.cmake) fails on any.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "gl_layer/gl_layer.h"

#define glMatrixMode LayerMatrixMode
#define glLoadIdentity LayerLoadIdentity
#define glPushMatrix LayerPushMatrix
#define glPopMatrix LayerPopMatrix
#define glTranslatef LayerTranslatef
#define glScalef LayerScalef
#define glRotatef LayerRotatef
#define glOrtho LayerOrtho
#define glFrustum LayerFrustum
#define gluPerspective LayerPerspective
#define glMultMatrixf LayerMultMatrixf
#define glLoadMatrixf LayerLoadMatrixf
#define glGetFloatv LayerGetFloatv
#define glEnable LayerEnable
#define glDisable LayerDisable
#define glIsEnabled LayerIsEnabled
#define glDepthFunc LayerDepthFunc
#define glBlendFunc LayerBlendFunc
#define glViewport LayerViewport
#define glScissor LayerScissor
#define glColorMask LayerColorMask
#define glColor3f LayerColor3f
#define glColor4f LayerColor4f
#define glTexCoord2f LayerTexCoord2f
#define glLineWidth LayerLineWidth
#define glClearColor LayerClearColor
#define glClearDepth LayerClearDepth
#define glClear LayerClear
#define glPushAttrib LayerPushAttrib
#define glPopAttrib LayerPopAttrib
#define glPushClientAttrib LayerPushClientAttrib
#define glPopClientAttrib LayerPopClientAttrib
#define glPixelStorei LayerPixelStorei
#define glGetIntegerv LayerGetIntegerv
#define glHint LayerHint
#define glShadeModel LayerShadeModel
#define glTexEnvi LayerTexEnvi
#define glGetError LayerGetError
#define glFlush LayerFlush
#define glFinish LayerFinish
#define glBegin LayerBegin
#define glEnd LayerEnd
#define glVertex2f LayerVertex2f
#define glVertex3f LayerVertex3f
#define glEnableClientState LayerEnableClientState
#define glDisableClientState LayerDisableClientState
#define glVertexPointer LayerVertexPointer
#define glTexCoordPointer LayerTexCoordPointer
#define glDrawArrays LayerDrawArrays
#define glDrawElements LayerDrawElements
#define glGenLists LayerGenLists
#define glDeleteLists LayerDeleteLists
#define glNewList LayerNewList
#define glEndList LayerEndList
#define glCallList LayerCallList
#define glCallLists LayerCallLists
#define glListBase LayerListBase
#define glRasterPos2i LayerRasterPos2i
#define glBitmap LayerBitmap
#define glGenTextures LayerGenTextures
#define glDeleteTextures LayerDeleteTextures
#define glBindTexture LayerBindTexture
#define glTexParameteri LayerTexParameteri
#define glTexImage2D LayerTexImage2D
#define gluBuild2DMipmaps LayerBuild2DMipmaps
