// Display lists made: each list is recorded as the calls it holds. A list of geometry alone
// (the cube) is also made once into a static buffer of triangles, which its calls draw as
// instances (list_calls.cpp).
#include <cstdlib>

// Recording runs from LayerNewList to LayerEndList: in between, drawing calls hand their ops to
// RecordOp, which appends them to one array shared by all lists, and a record keeps only its span
// of that array. LayerEndList closes the span and, for plain textured triangles, expands it into
// vertices for a static buffer. Callers reach a finished list through FindCompiledList, which
// offers both the ops and the buffer. Draws waiting in the stream refer to these buffers, so the
// stream is flushed before one is deleted. The expanded vertices stay in memory so that
// RemakeListBuffers can upload them again.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// Names index the records directly and 0 is no list, so usable names run from 1 to 1023.
constexpr GLuint ListCapacity = 1024;
// Shared by all lists together, not a limit for each.
constexpr int OpCapacity = 16384;

// named means the name is taken, so LayerGenLists passes it over; made means a compiled list
// stands behind it and it can be called. A name fresh from LayerGenLists is named but not made.
struct ListRecord {
  bool named, made;
  int first, count;  // its ops
  // The static buffer of a list of geometry alone, and its triangles kept to make it anew.
  float* triangles;
  int vertexCount;
  // 0 when calls must replay the ops instead.
  GLuint buffer;
  // An instanced call replays no ops, so the coordinate the list would have left current is kept
  // here for the caller to set.
  GLfloat lastTexCoord[2];
};

// Ops are only appended and stay in place, so a record's first remains valid while later lists are
// recorded.
struct Lists {
  ListRecord records[ListCapacity];
  ListOp ops[OpCapacity];
  int opCount = 0;
  GLuint compiling = 0;  // 0: none
  // True for GL_COMPILE_AND_EXECUTE: calls are recorded and carried out as well.
  bool executing = false;
  int compileFirst = 0;
};
Lists Store;

// Geometry alone: triangle-making primitives whose every vertex has a texture coordinate of
// the list's own, and nothing else.
bool IsGeometryOnly(const ListRecord& list) {
  // Stays set across primitives, as GL's current coordinate does. A vertex before the first
  // TexCoord would take whatever is current at the time of the call, which a static buffer cannot
  // hold.
  bool texCoordSet = false;
  bool inside = false;
  for (int k = list.first; k < list.first + list.count; ++k) {
    const ListOp& op = Store.ops[k];
    switch (op.kind) {
      case OpKind::Begin:
        if (inside || IsLineMode(op.mode) || op.mode == GL_POINTS) return false;
        inside = true;
        break;
      case OpKind::End:
        if (!inside) return false;
        inside = false;
        break;
      case OpKind::TexCoord: texCoordSet = true; break;
      case OpKind::Vertex:
        if (!inside || !texCoordSet) return false;
        break;
      // A Color or Glyph op depends on or changes state outside the buffer, so such a list is
      // replayed.
      default: return false;
    }
  }
  return !inside && list.count > 0;
}

// The triangles of a geometry list as position and texture coordinates, 5 floats a vertex.
void MakeTriangles(ListRecord& list) {
  // A first pass only counts, so that one allocation holds everything. A GL_QUADS primitive of 24
  // vertices gives 6 quads, 36 corners and so 180 floats.
  int total = 0;
  int primitiveCount = 0;
  GLenum mode = GL_TRIANGLES;
  for (int k = list.first; k < list.first + list.count; ++k) {
    const ListOp& op = Store.ops[k];
    if (op.kind == OpKind::Begin) {
      mode = op.mode;
      primitiveCount = 0;
    } else if (op.kind == OpKind::Vertex) {
      ++primitiveCount;
    } else if (op.kind == OpKind::End) {
      total += PrimitiveIndexCount(mode, primitiveCount);
    }
  }
  list.triangles =
      total > 0
          ? static_cast<float*>(std::malloc(sizeof(float) * 5 * static_cast<std::size_t>(total)))
          : nullptr;
  // Without triangles the list gets no buffer, and its calls fall back to replaying the ops.
  if (list.triangles == nullptr) return;
  // Each primitive's corners, then its triangles' corners in order.
  static float Corners[4096][5];
  // No triangle mode makes more than three indices a vertex: a strip of n vertices makes 3(n - 2),
  // and quads make 6 for every 4.
  static std::uint16_t Indices[3 * 4096];
  int written = 0;
  GLfloat texCoord[2] = {0, 0};
  for (int k = list.first; k < list.first + list.count; ++k) {
    const ListOp& op = Store.ops[k];
    if (op.kind == OpKind::Begin) {
      mode = op.mode;
      primitiveCount = 0;
    } else if (op.kind == OpKind::TexCoord) {
      texCoord[0] = op.value[0];
      texCoord[1] = op.value[1];
    } else if (op.kind == OpKind::Vertex && primitiveCount < 4096) {
      // The corner takes the coordinate current at this moment, so one TexCoord can serve several
      // vertices.
      float* corner = Corners[primitiveCount++];
      corner[0] = op.value[0];
      corner[1] = op.value[1];
      corner[2] = op.value[2];
      corner[3] = texCoord[0];
      corner[4] = texCoord[1];
    } else if (op.kind == OpKind::End) {
      const int indexCount = PrimitiveIndices(mode, primitiveCount, Indices);
      // Indices are resolved into full corners here, as the static buffer is drawn without an
      // index buffer.
      for (int i = 0; i < indexCount; ++i)
        for (int c = 0; c < 5; ++c)
          list.triangles[5 * written + 5 * i + c] = Corners[Indices[i]][c];
      written += indexCount;
    }
  }
  list.vertexCount = written;
  list.lastTexCoord[0] = texCoord[0];
  list.lastTexCoord[1] = texCoord[1];
}

// Drops what was compiled but leaves named alone, so the name stays reserved unless the caller
// releases it. Flush the stream first if the buffer may be in a waiting draw. After a context loss
// the buffer went with the context, so only its name is dropped.
void ForgetList(ListRecord& list) {
  if (list.buffer != 0 && !DeviceLost()) glDeleteBuffers(1, &list.buffer);
  std::free(list.triangles);
  list.triangles = nullptr;
  list.buffer = 0;
  list.vertexCount = 0;
  list.made = false;
}

ListRecord* RecordOf(GLuint list) {
  return list != 0 && list < ListCapacity && Store.records[list].made ? &Store.records[list]
                                                                      : nullptr;
}

}  // namespace

bool Compiling() { return Store.compiling != 0; }

// Does not ask whether a list is open; the caller checks Compiling() first, since outside a list
// this would still append the op and return true.
bool RecordOp(const ListOp& op) {
  if (Store.opCount < OpCapacity) Store.ops[Store.opCount++] = op;
  return !Store.executing;
}

// Only sets entries and clears none, so the caller starts from a cleared array.
void MarkListGlyphs(bool* live, int glyphCount) {
  for (const ListRecord& list : Store.records) {
    if (!list.made) continue;
    for (int k = list.first; k < list.first + list.count; ++k) {
      const ListOp& op = Store.ops[k];
      if (op.kind == OpKind::Glyph && op.glyph >= 0 && op.glyph < glyphCount) live[op.glyph] = true;
    }
  }
  // The list being compiled holds its glyphs too.
  if (Compiling())
    for (int k = Store.compileFirst; k < Store.opCount; ++k)
      if (Store.ops[k].kind == OpKind::Glyph && Store.ops[k].glyph >= 0 &&
          Store.ops[k].glyph < glyphCount)
        live[Store.ops[k].glyph] = true;
}

// The result borrows pointers into the store and is meant for use at once: compiling the list
// again changes the record behind it.
bool FindCompiledList(GLuint name, CompiledList& compiled) {
  const ListRecord* list = RecordOf(name);
  if (list == nullptr) return false;
  compiled = {
      Store.ops + list->first, list->count, {list->buffer, list->vertexCount}, list->lastTexCoord};
  return true;
}

void RemakeListBuffers() {
  for (ListRecord& list : Store.records) {
    // The old name belonged to the lost context, so it is overwritten and not deleted.
    list.buffer = 0;
    if (list.made && list.triangles != nullptr)
      list.buffer = MakeStaticBuffer(list.triangles, 5 * list.vertexCount);
  }
}

}  // namespace gl_layer

using namespace gl_layer;

// First fit: finds the lowest run of free names long enough, or returns 0. With 1 and 2 taken and
// a range of 3, run reaches 3 at name 5, and first is 5 + 1 - 3 = 3.
GLuint LayerGenLists(GLsizei range) {
  if (range <= 0) return 0;
  GLuint run = 0;
  for (GLuint name = 1; name < ListCapacity; ++name) {
    run = Store.records[name].named ? 0 : run + 1;
    if (run == static_cast<GLuint>(range)) {
      const GLuint first = name + 1 - run;
      for (GLuint k = first; k <= name; ++k) Store.records[k].named = true;
      return first;
    }
  }
  return 0;
}

void LayerDeleteLists(GLuint list, GLsizei range) {
  // Waiting draws may still use the buffers about to be deleted.
  FlushStream();
  for (GLsizei k = 0; k < range; ++k) {
    const GLuint name = list + static_cast<GLuint>(k);
    if (name == 0 || name >= ListCapacity) continue;
    ForgetList(Store.records[name]);
    Store.records[name].named = false;
  }
}

// Ignored while another list is open. An older list of the same name stays callable until
// LayerEndList replaces it.
void LayerNewList(GLuint list, GLenum mode) {
  if (list == 0 || list >= ListCapacity || Compiling() ||
      (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE))
    return;
  Store.compiling = list;
  Store.executing = mode == GL_COMPILE_AND_EXECUTE;
  Store.compileFirst = Store.opCount;
}

void LayerEndList() {
  if (!Compiling()) return;
  const GLuint name = Store.compiling;
  Store.compiling = 0;
  Store.executing = false;
  ListRecord& list = Store.records[name];
  // A list compiled anew may be in a draw still waiting.
  if (list.buffer != 0) FlushStream();
  ForgetList(list);
  // A list may be compiled under a name LayerGenLists did not give out; marking it named keeps
  // that name from being handed out later.
  list.named = list.made = true;
  list.first = Store.compileFirst;
  list.count = Store.opCount - Store.compileFirst;
  if (IsGeometryOnly(list)) {
    MakeTriangles(list);
    if (list.triangles != nullptr)
      list.buffer = MakeStaticBuffer(list.triangles, 5 * list.vertexCount);
  }
}
