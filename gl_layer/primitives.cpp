// The triangles and line segments each kind of primitive makes, as indices into its vertices.
#include "gl_layer/internal.h"

namespace gl_layer {

bool IsLineMode(GLenum mode) {
  return mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
}

int PrimitiveIndexCount(GLenum mode, int count) {
  int indices = 0;
  ForEachPiece(mode, count, [&](int, int, int c) { indices += c < 0 ? 2 : 3; });
  return indices;
}

int PrimitiveIndices(GLenum mode, int count, std::uint16_t* out) {
  std::uint16_t* at = out;
  ForEachPiece(mode, count, [&](int a, int b, int c) {
    *at++ = static_cast<std::uint16_t>(a);
    *at++ = static_cast<std::uint16_t>(b);
    if (c >= 0) *at++ = static_cast<std::uint16_t>(c);
  });
  return static_cast<int>(at - out);
}

}  // namespace gl_layer
