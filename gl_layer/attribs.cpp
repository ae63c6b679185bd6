// The state the layer tracks for its draws, the calls that set it and read it back, and the
// attribute stacks that save and restore it by groups, all on the CPU.
#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

GLenum LayerCurrentMatrixMode();

namespace gl_layer {

namespace {

// GL's smallest depth of either attribute stack; pushes past it are counted but save nothing.
constexpr int AttribStackDepth = 16;
struct SavedAttribs {
  GLbitfield mask;
  TrackedState state;
  GLenum matrixMode;
};
struct AttribStacks {
  SavedAttribs server[AttribStackDepth];
  int serverDepth = 0;
  GLint clientAlignment[AttribStackDepth];
  int clientDepth = 0;
};
AttribStacks Stacks;

bool* CapabilityFlag(GLenum capability) {
  if (capability == GL_DEPTH_TEST) return &State.depthTest;
  if (capability == GL_BLEND) return &State.blend;
  if (capability == GL_TEXTURE_2D) return &State.texture2D;
  if (capability == GL_SCISSOR_TEST) return &State.scissorTest;
  return nullptr;
}

}  // namespace

}  // namespace gl_layer

using namespace gl_layer;

// Capabilities the demo never uses (lighting, culling, fog...) are left off; WebGL has most
// of them only as shader work the layer does not do.
void LayerEnable(GLenum capability) {
  if (bool* flag = CapabilityFlag(capability)) *flag = true;
}

void LayerDisable(GLenum capability) {
  if (bool* flag = CapabilityFlag(capability)) *flag = false;
}

GLboolean LayerIsEnabled(GLenum capability) {
  const bool* flag = CapabilityFlag(capability);
  return flag != nullptr && *flag ? GL_TRUE : GL_FALSE;
}

void LayerDepthFunc(GLenum function) {
  if (function >= GL_NEVER && function <= GL_ALWAYS) State.depthFunc = function;
}

void LayerBlendFunc(GLenum source, GLenum destination) {
  State.blendSource = source;
  State.blendDestination = destination;
}

void LayerViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (width < 0 || height < 0) return;
  State.viewport[0] = x;
  State.viewport[1] = y;
  State.viewport[2] = width;
  State.viewport[3] = height;
}

void LayerScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (width < 0 || height < 0) return;
  State.scissor[0] = x;
  State.scissor[1] = y;
  State.scissor[2] = width;
  State.scissor[3] = height;
}

void LayerColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  State.colorMask[0] = red != GL_FALSE;
  State.colorMask[1] = green != GL_FALSE;
  State.colorMask[2] = blue != GL_FALSE;
  State.colorMask[3] = alpha != GL_FALSE;
}

void LayerLineWidth(GLfloat width) {
  if (width > 0) State.lineWidth = width;
}

void LayerClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  const GLclampf values[4] = {red, green, blue, alpha};
  for (int k = 0; k < 4; ++k)
    State.clearColor[k] = values[k] < 0 ? 0 : values[k] > 1 ? 1 : values[k];
}

void LayerClearDepth(GLclampd depth) {
  State.clearDepth = static_cast<GLfloat>(depth < 0 ? 0 : depth > 1 ? 1 : depth);
}

void LayerClear(GLbitfield mask) {
  StreamClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void LayerPushAttrib(GLbitfield mask) {
  if (Stacks.serverDepth < AttribStackDepth)
    Stacks.server[Stacks.serverDepth] = {mask, State, LayerCurrentMatrixMode()};
  ++Stacks.serverDepth;
}

// Brings back the groups saved that hold state the layer keeps: current colour and texture
// coordinates, line width, depth buffer, enables, colour buffer (blending, colour mask),
// scissor, viewport, list base, texture binding and the matrix mode.
void LayerPopAttrib() {
  if (Stacks.serverDepth == 0) return;
  --Stacks.serverDepth;
  if (Stacks.serverDepth >= AttribStackDepth) return;
  const SavedAttribs& saved = Stacks.server[Stacks.serverDepth];
  const GLbitfield mask = saved.mask;
  const TrackedState& from = saved.state;
  if (mask & GL_CURRENT_BIT) {
    for (int k = 0; k < 4; ++k) State.color[k] = from.color[k];
    State.texCoord[0] = from.texCoord[0];
    State.texCoord[1] = from.texCoord[1];
  }
  if (mask & GL_LINE_BIT) State.lineWidth = from.lineWidth;
  if (mask & (GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT)) State.depthTest = from.depthTest;
  if (mask & GL_DEPTH_BUFFER_BIT) {
    State.depthFunc = from.depthFunc;
    State.clearDepth = from.clearDepth;
  }
  if (mask & (GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT)) State.blend = from.blend;
  if (mask & GL_COLOR_BUFFER_BIT) {
    State.blendSource = from.blendSource;
    State.blendDestination = from.blendDestination;
    for (int k = 0; k < 4; ++k) State.clearColor[k] = from.clearColor[k];
    for (int k = 0; k < 4; ++k) State.colorMask[k] = from.colorMask[k];
  }
  if (mask & (GL_SCISSOR_BIT | GL_ENABLE_BIT)) State.scissorTest = from.scissorTest;
  if (mask & GL_SCISSOR_BIT)
    for (int k = 0; k < 4; ++k) State.scissor[k] = from.scissor[k];
  if (mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT)) State.texture2D = from.texture2D;
  if (mask & GL_VIEWPORT_BIT)
    for (int k = 0; k < 4; ++k) State.viewport[k] = from.viewport[k];
  if (mask & GL_LIST_BIT) State.listBase = from.listBase;
  if (mask & GL_TEXTURE_BIT) State.texture = from.texture;
  if (mask & GL_TRANSFORM_BIT) LayerMatrixMode(saved.matrixMode);
}

// The client state the layer keeps is the unpack alignment.
void LayerPushClientAttrib(GLbitfield) {
  if (Stacks.clientDepth < AttribStackDepth)
    Stacks.clientAlignment[Stacks.clientDepth] = UnpackAlignment;
  ++Stacks.clientDepth;
}

void LayerPopClientAttrib() {
  if (Stacks.clientDepth == 0) return;
  --Stacks.clientDepth;
  if (Stacks.clientDepth < AttribStackDepth)
    UnpackAlignment = Stacks.clientAlignment[Stacks.clientDepth];
}

// Only the unpack alignment matters: every upload goes through the layer, which hands WebGL
// rows packed as it asks. The other unpack modes stay at GL's defaults.
void LayerPixelStorei(GLenum name, GLint value) {
  if (name == GL_UNPACK_ALIGNMENT && (value == 1 || value == 2 || value == 4 || value == 8))
    UnpackAlignment = value;
}

void LayerGetFloatv(GLenum name, GLfloat* values) {
  const Matrix* matrix = MatrixFor(name);
  if (matrix != nullptr) {
    for (int k = 0; k < 16; ++k) values[k] = matrix->m[k];
  } else if (name == GL_CURRENT_COLOR) {
    for (int k = 0; k < 4; ++k) values[k] = State.color[k];
  } else if (name == GL_LINE_WIDTH) {
    values[0] = State.lineWidth;
  } else if (name == GL_CURRENT_RASTER_POSITION) {
    bool valid = false;
    ReadRasterPosition(values, valid);
  }
}

void LayerGetIntegerv(GLenum name, GLint* values) {
  switch (name) {
    case GL_UNPACK_ALIGNMENT: values[0] = UnpackAlignment; break;
    case GL_DEPTH_FUNC: values[0] = static_cast<GLint>(State.depthFunc); break;
    case GL_BLEND_SRC: values[0] = static_cast<GLint>(State.blendSource); break;
    case GL_BLEND_DST: values[0] = static_cast<GLint>(State.blendDestination); break;
    case GL_LIST_BASE: values[0] = static_cast<GLint>(State.listBase); break;
    case GL_TEXTURE_BINDING_2D: values[0] = static_cast<GLint>(State.texture); break;
    case GL_MATRIX_MODE: values[0] = static_cast<GLint>(LayerCurrentMatrixMode()); break;
    case GL_VIEWPORT:
      for (int k = 0; k < 4; ++k) values[k] = State.viewport[k];
      break;
    case GL_SCISSOR_BOX:
      for (int k = 0; k < 4; ++k) values[k] = State.scissor[k];
      break;
    default: values[0] = 0; break;
  }
}

// WebGL always interpolates in perspective and shades smoothly, the only choices the demo
// makes; textures always modulate the colour.
void LayerHint(GLenum, GLenum) {}
void LayerShadeModel(GLenum) {}
void LayerTexEnvi(GLenum, GLenum, GLint) {}

GLenum LayerGetError() { return GL_NO_ERROR; }

void LayerFlush() { FlushStream(); }

void LayerFinish() { FlushStream(); }
