// Included before every source of the browser build: the demo's GL calls that the layer
// serves are renamed to it, so the demo's code stays as it is on the desktop.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "web/gl_layer.h"

#define glGenLists LayerGenLists
#define glNewList LayerNewList
#define glEndList LayerEndList
#define glCallList LayerCallList
#define glCallLists LayerCallLists
#define glListBase LayerListBase
#define glBegin LayerBegin
#define glEnd LayerEnd
#define glVertex3f LayerVertex3f
#define glTexCoord2f LayerTexCoord2f
#define glColor3f LayerColor3f
#define glLineWidth LayerLineWidth
#define glRasterPos2i LayerRasterPos2i
#define glBitmap LayerBitmap
#define glEnable LayerEnable
#define glDisable LayerDisable
#define glDepthFunc LayerDepthFunc
#define glBlendFunc LayerBlendFunc
#define glViewport LayerViewport
#define glBindTexture LayerBindTexture
#define glMatrixMode LayerMatrixMode
#define glPushAttrib LayerPushAttrib
#define glPopAttrib LayerPopAttrib
#define glPixelStorei LayerPixelStorei
#define glGetIntegerv LayerGetIntegerv
#define glHint LayerHint
#define glShadeModel LayerShadeModel
#define glClearDepth LayerClearDepth
#define gluBuild2DMipmaps LayerBuild2DMipmaps
