// Calling display lists: a list of geometry alone as one more instance of its static buffer,
// so that the 115 cubes of a frame are one draw; any other list (a glyph, a list that sets the
// colour) played back call by call into the stream.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// Lists calling lists, bounded as GL bounds their nesting.
constexpr int NestingMost = 64;
int Depth;

void Replay(const CompiledList& list) {
  for (int k = 0; k < list.count; ++k) {
    const ListOp& op = list.ops[k];
    switch (op.kind) {
      case OpKind::Begin: LayerBegin(op.mode); break;
      case OpKind::End: LayerEnd(); break;
      case OpKind::Vertex: LayerVertex3f(op.value[0], op.value[1], op.value[2]); break;
      case OpKind::TexCoord: LayerTexCoord2f(op.value[0], op.value[1]); break;
      case OpKind::Color: LayerColor4f(op.value[0], op.value[1], op.value[2], op.value[3]); break;
      case OpKind::Glyph: DrawGlyph(op.glyph); break;
    }
  }
}

void Call(GLuint name) {
  CompiledList list;
  if (!FindCompiledList(name, list) || Depth >= NestingMost) return;
  if (list.buffer.buffer != 0 && !Compiling() &&
      StreamListCall(name, list.buffer, ClipMatrix(), State.color)) {
    State.texCoord[0] = list.lastTexCoord[0];
    State.texCoord[1] = list.lastTexCoord[1];
    return;
  }
  ++Depth;
  Replay(list);
  --Depth;
}

}  // namespace

}  // namespace gl_layer

using namespace gl_layer;

void LayerCallList(GLuint list) { Call(list); }

void LayerCallLists(GLsizei count, GLenum type, const GLvoid* lists) {
  if (lists == nullptr) return;
  for (GLsizei k = 0; k < count; ++k) {
    GLuint offset = 0;
    if (type == GL_UNSIGNED_BYTE)
      offset = static_cast<const GLubyte*>(lists)[k];
    else if (type == GL_UNSIGNED_SHORT)
      offset = static_cast<const GLushort*>(lists)[k];
    else if (type == GL_UNSIGNED_INT)
      offset = static_cast<const GLuint*>(lists)[k];
    else
      return;
    // Unsigned wrap-around, as GL adds the base to each name.
    Call(State.listBase + offset);
  }
}

void LayerListBase(GLuint base) { State.listBase = base; }
