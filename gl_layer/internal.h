// What the files of the GL layer share among themselves: the tracked state, the matrices,
// the frame's draw stream that every drawing call feeds, and the device that plays the stream
// to WebGL and keeps what the context holds. The files call one another one way only, from
// the bottom: state, primitives and device; matrices and textures; the stream; wide lines,
// lists and the texture calls; immediate mode; text; the list calls and the attribute calls;
// the context.
#pragma once

#include <GL/gl.h>

#include <cstdint>

namespace gl_layer {

// --- Matrices (matrices.cpp) ----------------------------------------------------------------

struct Matrix {
  float m[16];  // column after column, as GL keeps them
};

void TransformPoint(const Matrix& matrix, const float (&in)[4], float (&out)[4]);
// Projection times modelview: object coordinates to clip coordinates.
const Matrix& ClipMatrix();
// The top of the stack a GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX query names, else null.
const Matrix* MatrixFor(GLenum name);

// --- Tracked state (state.cpp) -------------------------------------------------------------

struct TrackedState {
  GLfloat color[4] = {1, 1, 1, 1};
  GLfloat texCoord[2] = {0, 0};
  bool depthTest = false;
  bool blend = false;
  bool texture2D = false;
  GLenum depthFunc = GL_LESS;
  GLenum blendSource = GL_ONE;
  GLenum blendDestination = GL_ZERO;
  GLint viewport[4] = {0, 0, 0, 0};
  GLuint listBase = 0;
  GLfloat lineWidth = 1;
  GLuint texture = 0;  // the layer's name bound to GL_TEXTURE_2D
  GLfloat clearColor[4] = {0, 0, 0, 0};
  GLfloat clearDepth = 1;
  bool scissorTest = false;
  GLint scissor[4] = {0, 0, 0, 0};
  bool colorMask[4] = {true, true, true, true};
};
extern TrackedState State;
extern GLint UnpackAlignment;

// --- The draw stream (stream.cpp) -----------------------------------------------------------

// One vertex as the stream's program takes it: clip coordinates, texture coordinates and the
// colour as bytes.
struct StreamVertex {
  float position[4];
  float texCoord[2];
  std::uint8_t color[4];
};

enum class Primitive : std::uint8_t { Triangles, Lines };

// The state a draw is made under. texture is the layer's texture name, 0 for none; glyphs
// marks the text, whose clear bits leave the picture alone.
struct DrawState {
  GLuint texture;
  GLuint webTexture;  // texture's WebGL texture, found as the stream is played
  bool depthTest, blend, glyphs, scissorTest;
  Primitive primitive;
  std::uint8_t colorMask;  // red, green, blue, alpha in bits 0 to 3
  GLenum depthFunc, blendSource, blendDestination;
  GLint viewport[4];
  GLint scissor[4];
};

// The state the tracked state gives a draw of this primitive.
DrawState CurrentDrawState(Primitive primitive);

// Room for vertexCount vertices and indexCount indices in the frame's stream, drawn under
// state; the indices count from the first of the vertices reserved. False when a primitive
// that large cannot be drawn at all.
struct Reserved {
  StreamVertex* vertices;
  std::uint16_t* indices;
  std::uint16_t first;
};
bool Reserve(const DrawState& state, int vertexCount, int indexCount, Reserved& reserved);

StreamVertex MakeVertex(const float (&clip)[4], const GLfloat* texCoord, const GLfloat* color);

// A list's static buffer of triangles.
struct ListBuffer {
  GLuint buffer;  // WebGL buffer; 0 when the list is not drawn from one
  int vertexCount;
};

// One more drawing of a compiled list's static buffer under the clip matrix and colour given:
// consecutive calls under one state become one instanced draw. False where the device cannot
// draw instances; the caller then replays the list into the stream. The buffer stays until
// the stream is played: a list is only made anew or deleted after a flush.
bool StreamListCall(GLuint list, ListBuffer buffer, const Matrix& clip, const GLfloat* color);

void StreamClear(GLbitfield mask);

// Draws everything waiting, in order; the stream is empty afterwards.
void FlushStream();

// What the stream hands the device to draw.
enum class CommandKind : std::uint8_t { Draw, DrawList, Clear };
struct Command {
  CommandKind kind;
  DrawState state;
  int first, count;       // Draw: indices; DrawList: instances
  GLuint list;            // DrawList
  ListBuffer listBuffer;  // DrawList
  GLbitfield clearMask;   // Clear, with the clear values below
  GLfloat clearColor[4];
  GLfloat clearDepth;
};
struct Instance {
  float clip[16];
  float color[4];
};

// --- Device (device.cpp): the WebGL objects ---------------------------------------------------

// Made once the context is there, and made anew after it was lost and given back.
void MakeDeviceObjects();
// The device started on a context with its objects made, or made anew after a loss.
void StartDevice(bool instancing);
// The WebGL state the device keeps cached forgotten and set back to its own.
void ResetDeviceState();
void MarkDeviceLost();
bool DeviceCanInstance();
bool DeviceLost();
void PlayCommands(const StreamVertex* vertices, int vertexCount, const std::uint16_t* indices,
                  int indexCount, const Instance* instances, int instanceCount,
                  const Command* commands, int commandCount);
// Binds a WebGL texture to upload into it.
void BindForUpload(GLuint texture);
// A WebGL buffer made from list vertices (position 3 floats, texture coordinates 2 floats).
GLuint MakeStaticBuffer(const float* data, int floats);

// --- Primitives (primitives.cpp, wide_lines.cpp) -----------------------------------------------

// The index positions of a primitive's triangles or segments, in the order GL sends them.
template <typename Emit>
void ForEachPiece(GLenum mode, int count, Emit emit) {
  switch (mode) {
    case GL_TRIANGLES:
      for (int k = 0; k + 2 < count; k += 3) emit(k, k + 1, k + 2);
      break;
    case GL_TRIANGLE_STRIP:
      for (int k = 0; k + 2 < count; ++k) emit(k, k + 1, k + 2);
      break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      for (int k = 1; k + 1 < count; ++k) emit(0, k, k + 1);
      break;
    case GL_QUADS:
      for (int k = 0; k + 3 < count; k += 4) {
        emit(k, k + 1, k + 2);
        emit(k, k + 2, k + 3);
      }
      break;
    case GL_QUAD_STRIP:
      for (int k = 0; k + 3 < count; k += 2) {
        emit(k, k + 1, k + 3);
        emit(k, k + 3, k + 2);
      }
      break;
    case GL_LINES:
      for (int k = 0; k + 1 < count; k += 2) emit(k, k + 1, -1);
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (int k = 0; k + 1 < count; ++k) emit(k, k + 1, -1);
      if (mode == GL_LINE_LOOP && count > 2) emit(count - 1, 0, -1);
      break;
    default: break;
  }
}

bool IsLineMode(GLenum mode);
// The triangles or line segments a primitive of count vertices makes, as indices into its
// vertices, written to out (room for PrimitiveIndexCount); the count written.
int PrimitiveIndexCount(GLenum mode, int count);
int PrimitiveIndices(GLenum mode, int count, std::uint16_t* out);
// Line segments wider than one pixel, drawn as quads in window space.
void DrawWideLines(GLenum mode, const StreamVertex* vertices, int count);

// --- Lists while they are compiled (lists.cpp) ------------------------------------------------

enum class OpKind : std::uint8_t { Begin, End, Vertex, TexCoord, Color, Glyph };
struct ListOp {
  OpKind kind;
  GLenum mode;     // Begin
  float value[4];  // Vertex, TexCoord, Color
  int glyph;       // Glyph: its place in the atlas
};
// While a list is compiled, records the call; true when it is not to be carried out too.
bool RecordOp(const ListOp& op);
bool Compiling();
// A glyph of the atlas drawn at the raster position, or recorded while a list is compiled.
void DrawGlyph(int glyph);
// The raster position in window coordinates, and whether it is valid.
void ReadRasterPosition(GLfloat* values, bool& valid);
// A compiled list, for calling it: its calls, its static buffer (none: 0), and the texture
// coordinate its calls leave. False when no list of that name is made.
struct CompiledList {
  const ListOp* ops;
  int count;
  ListBuffer buffer;
  const GLfloat* lastTexCoord;
};
bool FindCompiledList(GLuint name, CompiledList& list);
// Marks live[glyph] for every glyph a list holds now (live has room for every glyph).
void MarkListGlyphs(bool* live, int glyphCount);

// --- What the context holds, made anew after a loss (textures.cpp, lists.cpp)
// ---------------------------------------

// Whether a layer's texture name has an image to sample; GL draws untextured otherwise.
bool TextureHasImage(GLuint layerName);
// The WebGL texture for a layer's texture name, 0 where it has none.
GLuint WebTextureOf(GLuint layerName);
void RemakeTextures();
void RemakeListBuffers();

// The records of the layer's texture names (textures.cpp).
constexpr GLuint TextureCapacity = 64;
constexpr int LevelCapacity = 16;

struct TextureRecord {
  bool named;
  GLuint web;  // 0 while the context is lost
  GLenum format;
  int width[LevelCapacity], height[LevelCapacity];
  std::uint8_t* levels[LevelCapacity];  // tight rows; owned unless external
  const std::uint8_t* external;         // level 0 kept by the caller
  GLint minFilter, magFilter, wrapS, wrapT;
};
extern TextureRecord Textures[TextureCapacity];
TextureRecord* TextureRecordOf(GLuint name);
int BytesPerTexel(GLenum format);
const std::uint8_t* LevelPixels(const TextureRecord& record, int level);
void UploadLevel(const TextureRecord& record, int level);
// The record's WebGL texture bound for a change, made first where there is none yet.
bool BindRecord(TextureRecord& record);
void FreeLevels(TextureRecord& record);
GLuint NewName();

// A texture whose image stays in the caller's memory (the glyph atlas), with rows changed
// in place made known to WebGL.
GLuint MakeOwnTexture(int width, int height, GLenum format, const std::uint8_t* pixels);
void UpdateOwnTextureRows(GLuint layerName, int firstRow, int rowCount);

}  // namespace gl_layer
