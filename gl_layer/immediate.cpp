// Immediate mode and client arrays: each vertex goes through the clip matrix on the CPU and
// into the frame's stream with its texture coordinates and colour, each primitive as the
// triangles or line segments it makes, so that draws under one state become one.
#include <cstring>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// The most vertices one glBegin/glEnd pair takes; the demo's largest has 64.
constexpr int PrimitiveCapacity = 4096;

// The glBegin/glEnd pair being gathered. Its vertices are kept already in clip space with their
// colour and texture coordinates, so a later change of matrix or colour leaves those gathered
// earlier as they were.
struct Immediate {
  bool inside = false;
  GLenum mode = GL_TRIANGLES;
  StreamVertex vertices[PrimitiveCapacity];
  int count = 0;
};
Immediate Begun;

// The pointer is kept as given and its data is read only when a draw runs, so the caller's array
// must still be alive then. A stride of 0 means tightly packed.
struct ClientArray {
  bool enabled;
  GLint size;
  GLsizei stride;
  const GLfloat* pointer;
};
struct ClientArrays {
  ClientArray vertex, texCoord;
};
// Static storage starts both arrays disabled with null pointers, so a draw before any setup
// returns at once.
ClientArrays Arrays;

// The primitive's vertices, already in clip space, into the stream.
void Emit(GLenum mode, const StreamVertex* vertices, int count) {
  // Lines of width 1.5 or more take the wide path; thinner ones go into the stream as plain line
  // indices.
  if (IsLineMode(mode) && State.lineWidth >= 1.5f) {
    DrawWideLines(mode, vertices, count);
    return;
  }
  const int indexCount = PrimitiveIndexCount(mode, count);
  Reserved reserved;
  if (indexCount == 0 ||
      !Reserve(CurrentDrawState(IsLineMode(mode) ? Primitive::Lines : Primitive::Triangles), count,
               indexCount, reserved))
    return;
  std::memcpy(reserved.vertices, vertices, sizeof(StreamVertex) * static_cast<std::size_t>(count));
  PrimitiveIndices(mode, count, reserved.indices);
  // The indices arrive counted from the primitive's own first vertex and are moved to where its
  // vertices landed in the stream: with reserved.first at 100, a triangle 0, 1, 2 becomes 100,
  // 101, 102.
  for (int k = 0; k < indexCount; ++k)
    reserved.indices[k] = static_cast<std::uint16_t>(reserved.indices[k] + reserved.first);
}

// Matrix and colour are read at this call, so they must be current before the vertex is given.
StreamVertex TransformVertex(float x, float y, float z, const GLfloat* texCoord) {
  const float object[4] = {x, y, z, 1};
  float clip[4];
  TransformPoint(ClipMatrix(), object, clip);
  return MakeVertex(clip, texCoord, State.color);
}

const GLfloat* ArrayElement(const ClientArray& array, int index) {
  // The stride is in bytes, hence the byte pointer below. A packed array of size 3 steps 12 bytes,
  // so element 5 starts at byte 60.
  const GLsizei stride =
      array.stride != 0 ? array.stride : static_cast<GLsizei>(array.size * sizeof(GLfloat));
  return reinterpret_cast<const GLfloat*>(reinterpret_cast<const std::uint8_t*>(array.pointer) +
                                          static_cast<std::size_t>(stride) * index);
}

// Vertices first to first + count - 1 of the client arrays, drawn through the element list
// given (or in order, without one).
void DrawFromArrays(GLenum mode, int first, int count, const int* elements, int elementCount) {
  // Here count is the span of vertices to transform, while elementCount is how many corners the
  // primitive has; they differ when elements repeat or skip vertices.
  if (!Arrays.vertex.enabled || Arrays.vertex.pointer == nullptr || count <= 0) return;
  const int indexCount = PrimitiveIndexCount(mode, elementCount);
  if (indexCount == 0) return;
  if (IsLineMode(mode) && State.lineWidth >= 1.5f) {
    // Rare enough to go vertex by vertex.
    LayerBegin(mode);
    for (int k = 0; k < elementCount; ++k) {
      const int index = elements != nullptr ? elements[k] : first + k;
      const GLfloat* p = ArrayElement(Arrays.vertex, index);
      if (Arrays.texCoord.enabled)
        LayerTexCoord2f(ArrayElement(Arrays.texCoord, index)[0],
                        ArrayElement(Arrays.texCoord, index)[1]);
      LayerVertex3f(p[0], p[1], Arrays.vertex.size > 2 ? p[2] : 0);
    }
    LayerEnd();
    return;
  }
  Reserved reserved;
  if (!Reserve(CurrentDrawState(IsLineMode(mode) ? Primitive::Lines : Primitive::Triangles), count,
               indexCount, reserved))
    return;
  // Each vertex of the span is transformed once, however many elements share it.
  for (int k = 0; k < count; ++k) {
    const GLfloat* p = ArrayElement(Arrays.vertex, first + k);
    // Without a texture coordinate array, all vertices take the current coordinates.
    const GLfloat* texCoord = Arrays.texCoord.enabled && Arrays.texCoord.pointer != nullptr
                                  ? ArrayElement(Arrays.texCoord, first + k)
                                  : State.texCoord;
    reserved.vertices[k] = TransformVertex(p[0], p[1], Arrays.vertex.size > 2 ? p[2] : 0, texCoord);
  }
  std::uint16_t* out = reserved.indices;
  // Turns a vertex number of the client array into its place in the stream. With first 5 and
  // reserved.first 100, base is 95 and vertex 7 becomes 102. The base can be negative, so the sum
  // is made in int before it is narrowed.
  const int base = reserved.first - first;
  ForEachPiece(mode, elementCount, [&](int a, int b, int c) {
    const int ends[3] = {a, b, c};
    for (int end : ends) {
      // A negative end marks a piece with fewer than three corners, such as a line segment.
      if (end < 0) break;
      *out++ =
          static_cast<std::uint16_t>(base + (elements != nullptr ? elements[end] : first + end));
    }
  });
}

}  // namespace

}  // namespace gl_layer

using namespace gl_layer;

void LayerBegin(GLenum mode) {
  // When RecordOp returns true the call ends here; otherwise it also takes effect now.
  if (Compiling() && RecordOp({OpKind::Begin, mode, {0, 0, 0, 0}, 0})) return;
  // A nested begin is ignored, so the vertices gathered so far survive.
  if (Begun.inside) return;
  Begun.inside = true;
  Begun.mode = mode;
  Begun.count = 0;
}

void LayerEnd() {
  if (Compiling() && RecordOp({OpKind::End, 0, {0, 0, 0, 0}, 0})) return;
  if (!Begun.inside) return;
  Begun.inside = false;
  // Line width and the rest of the draw state are read here, at the end of the pair, unlike
  // colour, which each vertex already carries.
  Emit(Begun.mode, Begun.vertices, Begun.count);
}

void LayerVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (Compiling() && RecordOp({OpKind::Vertex, 0, {x, y, z, 1}, 0})) return;
  // Vertices outside a pair, or past the capacity, are dropped.
  if (!Begun.inside || Begun.count == PrimitiveCapacity) return;
  Begun.vertices[Begun.count++] = TransformVertex(x, y, z, State.texCoord);
}

void LayerVertex2f(GLfloat x, GLfloat y) { LayerVertex3f(x, y, 0); }

void LayerTexCoord2f(GLfloat s, GLfloat t) {
  if (Compiling() && RecordOp({OpKind::TexCoord, 0, {s, t, 0, 1}, 0})) return;
  State.texCoord[0] = s;
  State.texCoord[1] = t;
}

void LayerColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  if (Compiling() && RecordOp({OpKind::Color, 0, {red, green, blue, alpha}, 0})) return;
  State.color[0] = red;
  State.color[1] = green;
  State.color[2] = blue;
  State.color[3] = alpha;
}

void LayerColor3f(GLfloat red, GLfloat green, GLfloat blue) { LayerColor4f(red, green, blue, 1); }

void LayerEnableClientState(GLenum array) {
  if (array == GL_VERTEX_ARRAY) Arrays.vertex.enabled = true;
  if (array == GL_TEXTURE_COORD_ARRAY) Arrays.texCoord.enabled = true;
}

void LayerDisableClientState(GLenum array) {
  if (array == GL_VERTEX_ARRAY) Arrays.vertex.enabled = false;
  if (array == GL_TEXTURE_COORD_ARRAY) Arrays.texCoord.enabled = false;
}

// Float arrays only, as the demo gives them.
void LayerVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  if (type != GL_FLOAT || size < 2 || size > 4 || stride < 0) return;
  // The whole struct is replaced, so the enabled flag is carried over by hand.
  Arrays.vertex = {Arrays.vertex.enabled, size, stride, static_cast<const GLfloat*>(pointer)};
}

void LayerTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  if (type != GL_FLOAT || size < 2 || size > 4 || stride < 0) return;
  Arrays.texCoord = {Arrays.texCoord.enabled, size, stride, static_cast<const GLfloat*>(pointer)};
}

void LayerDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (first < 0 || count <= 0) return;
  DrawFromArrays(mode, first, count, nullptr, count);
}

void LayerDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  if (count <= 0 || indices == nullptr) return;
  // The elements as ints, and the range of vertices they reach, which is what gets transformed.
  static int Elements[3 * 65536];
  // A draw of more than 196608 elements is dropped whole.
  if (count > static_cast<GLsizei>(sizeof Elements / sizeof Elements[0])) return;
  int lowest = 0x7fffffff, highest = -1;
  for (GLsizei k = 0; k < count; ++k) {
    int index = 0;
    if (type == GL_UNSIGNED_SHORT)
      index = static_cast<const GLushort*>(indices)[k];
    else if (type == GL_UNSIGNED_INT)
      index = static_cast<int>(static_cast<const GLuint*>(indices)[k] & 0x7fffffff);
    else if (type == GL_UNSIGNED_BYTE)
      index = static_cast<const GLubyte*>(indices)[k];
    else
      return;
    Elements[k] = index;
    if (index < lowest) lowest = index;
    if (index > highest) highest = index;
  }
  // Elements 5, 7, 6 give first 5 and count 3. The cost follows the span rather than the element
  // count: elements 10 and 5000 alone make 4991 vertices be transformed.
  DrawFromArrays(mode, lowest, highest - lowest + 1, Elements, count);
}
