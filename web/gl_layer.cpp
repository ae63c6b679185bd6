// The GL 1.1 layer over WebGL's fixed-function emulation: display lists recorded and replayed,
// glBitmap text from one atlas texture, the attribute stack as our own state, mipmaps built on
// upload, and lines wider than one pixel drawn as quads (WebGL draws lines one pixel wide).
#include "web/gl_layer.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdint>

// WebGL's form of glClearDepth, which GL 1.1's header does not declare.
extern "C" void glClearDepthf(GLclampf depth);

namespace {

// --- Tracked state -------------------------------------------------------------------------

struct TrackedState {
  GLfloat color[3] = {1, 1, 1};
  bool depthTest = false;
  bool blend = false;
  bool texture2D = false;
  GLenum depthFunc = GL_LESS;
  GLenum blendSource = GL_ONE;
  GLenum blendDestination = GL_ZERO;
  GLint viewport[4] = {0, 0, 0, 0};
  GLuint listBase = 0;
  GLfloat lineWidth = 1;
  GLuint texture = 0;
};

TrackedState State;
GLenum MatrixMode = GL_MODELVIEW;
GLint UnpackAlignment = 4;

// GL's minimum depth of the attribute stack; pushes past it are counted but save nothing.
constexpr int AttribStackDepth = 16;
struct SavedAttribs {
  GLbitfield mask;
  TrackedState state;
};
SavedAttribs AttribStack[AttribStackDepth];
int AttribDepth;

void SetCapability(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

// --- Transforms ------------------------------------------------------------------------------

struct WindowPoint {
  float x, y, z;  // window pixels, depth 0..1
  bool inside;    // within the clip volume
};

struct Transform {
  GLfloat modelview[16];
  GLfloat projection[16];
};

// The emulation keeps the matrices itself, so reading them back costs no WebGL round trip.
Transform ReadTransform() {
  Transform transform;
  glGetFloatv(GL_MODELVIEW_MATRIX, transform.modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, transform.projection);
  return transform;
}

void MultiplyPoint(const GLfloat (&m)[16], const float (&in)[4], float (&out)[4]) {
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

WindowPoint ToWindow(const Transform& transform, float x, float y, float z) {
  const float object[4] = {x, y, z, 1};
  float eye[4];
  float clip[4];
  MultiplyPoint(transform.modelview, object, eye);
  MultiplyPoint(transform.projection, eye, clip);
  const float w = clip[3];
  WindowPoint point{0, 0, 0, false};
  if (w <= 0) return point;
  point.inside = clip[0] >= -w && clip[0] <= w && clip[1] >= -w && clip[1] <= w &&
                 clip[2] >= -w && clip[2] <= w;
  const GLint* viewport = State.viewport;
  point.x = static_cast<float>(viewport[0]) + (clip[0] / w + 1) * static_cast<float>(viewport[2]) / 2;
  point.y = static_cast<float>(viewport[1]) + (clip[1] / w + 1) * static_cast<float>(viewport[3]) / 2;
  point.z = (clip[2] / w + 1) / 2;
  return point;
}

// Projection and modelview set so that vertices are given in window pixels, x and y, with the
// window depth in z; RestoreObjectSpace undoes it.
void EnterWindowSpace() {
  const GLint* viewport = State.viewport;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Depth 0..1 maps to the ortho's z of 1..-1, which glOrtho(.., -1, 1) maps back to 0..1.
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void RestoreObjectSpace() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(MatrixMode);
}

float OrthoDepth(float windowDepth) { return 1 - 2 * windowDepth; }

// --- Bitmap atlas and text batches -----------------------------------------------------------

constexpr int AtlasSide = 256;
std::uint8_t AtlasPixels[AtlasSide * AtlasSide * 4];
int AtlasShelfX, AtlasShelfY, AtlasShelfHeight;
GLuint AtlasTexture;
bool AtlasDirty;

struct AtlasGlyph {
  short x, y, width, height;
  float xOrigin, yOrigin, xMove, yMove;
};
constexpr int AtlasGlyphCapacity = 512;
AtlasGlyph AtlasGlyphs[AtlasGlyphCapacity];
int AtlasGlyphCount;

// Copies a bitmap into the atlas, one byte per bit: white where the bit is set, transparent
// elsewhere; -1 when the atlas is full (the glyph then only moves the raster position).
int AddToAtlas(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
               GLfloat yMove, const GLubyte* bitmap) {
  if (AtlasGlyphCount == AtlasGlyphCapacity) return -1;
  AtlasGlyph glyph{0, 0, 0, 0, xOrigin, yOrigin, xMove, yMove};
  if (bitmap != nullptr && width > 0 && height > 0 && width < AtlasSide && height < AtlasSide) {
    // A pixel of space between glyphs keeps linear sampling, were it ever used, from bleeding.
    if (AtlasShelfX + width + 1 > AtlasSide) {
      AtlasShelfX = 0;
      AtlasShelfY += AtlasShelfHeight + 1;
      AtlasShelfHeight = 0;
    }
    if (AtlasShelfY + height > AtlasSide) return -1;
    glyph.x = static_cast<short>(AtlasShelfX);
    glyph.y = static_cast<short>(AtlasShelfY);
    glyph.width = static_cast<short>(width);
    glyph.height = static_cast<short>(height);
    const int rowBytes = (width + 7) / 8;
    const int stride = (rowBytes + UnpackAlignment - 1) / UnpackAlignment * UnpackAlignment;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const bool set = (bitmap[row * stride + column / 8] >> (7 - column % 8)) & 1;
        std::uint8_t* pixel = AtlasPixels + ((AtlasShelfY + row) * AtlasSide + AtlasShelfX + column) * 4;
        pixel[0] = pixel[1] = pixel[2] = 255;
        pixel[3] = set ? 255 : 0;
      }
    }
    AtlasShelfX += width + 1;
    if (height > AtlasShelfHeight) AtlasShelfHeight = height;
    AtlasDirty = true;
  }
  AtlasGlyphs[AtlasGlyphCount] = glyph;
  return AtlasGlyphCount++;
}

void UploadAtlas() {
  if (AtlasTexture == 0) glGenTextures(1, &AtlasTexture);
  glBindTexture(GL_TEXTURE_2D, AtlasTexture);
  if (AtlasDirty) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, AtlasSide, AtlasSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 AtlasPixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, UnpackAlignment);
    AtlasDirty = false;
  }
}

struct RasterPosition {
  float x, y, z;
  bool valid;
  GLfloat color[3];
};
RasterPosition Raster;

// Glyph quads waiting to be drawn together, in window pixels.
struct TextQuad {
  short glyph;
  float x, y, z;
  GLfloat color[3];
};
constexpr int TextBatchCapacity = 256;
TextQuad TextBatch[TextBatchCapacity];
int TextBatchCount;

void FlushText() {
  if (TextBatchCount == 0) return;
  UploadAtlas();
  EnterWindowSpace();
  // Set bits take the raster colour, clear bits leave the pixel alone: an exact bitmap, as
  // long as each quad covers whole pixels one to one.
  if (!State.texture2D) glEnable(GL_TEXTURE_2D);
  if (!State.blend) glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The emulation takes a colour for every vertex of a primitive or for none, so the colour
  // is set between primitives: one for each run of glyphs of the same raster colour.
  const float unit = 1.0f / AtlasSide;
  for (int k = 0; k < TextBatchCount; ++k) {
    const TextQuad& quad = TextBatch[k];
    const GLfloat* previous = k > 0 ? TextBatch[k - 1].color : nullptr;
    if (previous == nullptr || previous[0] != quad.color[0] || previous[1] != quad.color[1] ||
        previous[2] != quad.color[2]) {
      if (previous != nullptr) glEnd();
      glColor3f(quad.color[0], quad.color[1], quad.color[2]);
      glBegin(GL_QUADS);
    }
    const AtlasGlyph& glyph = AtlasGlyphs[quad.glyph];
    const float x0 = quad.x, y0 = quad.y;
    const float x1 = x0 + glyph.width, y1 = y0 + glyph.height;
    const float s0 = glyph.x * unit, t0 = glyph.y * unit;
    const float s1 = (glyph.x + glyph.width) * unit, t1 = (glyph.y + glyph.height) * unit;
    const float z = OrthoDepth(quad.z);
    glTexCoord2f(s0, t0);
    glVertex3f(x0, y0, z);
    glTexCoord2f(s1, t0);
    glVertex3f(x1, y0, z);
    glTexCoord2f(s1, t1);
    glVertex3f(x1, y1, z);
    glTexCoord2f(s0, t1);
    glVertex3f(x0, y1, z);
  }
  glEnd();
  TextBatchCount = 0;
  glBlendFunc(State.blendSource, State.blendDestination);
  if (!State.blend) glDisable(GL_BLEND);
  if (!State.texture2D) glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, State.texture);
  glColor3f(State.color[0], State.color[1], State.color[2]);
  RestoreObjectSpace();
}

void DrawGlyph(int glyphIndex) {
  if (glyphIndex < 0 || !Raster.valid) return;
  const AtlasGlyph& glyph = AtlasGlyphs[glyphIndex];
  if (glyph.width > 0) {
    if (TextBatchCount == TextBatchCapacity) FlushText();
    // The bitmap's lower left corner: the raster position less the origin, on whole pixels.
    TextQuad& quad = TextBatch[TextBatchCount++];
    quad.glyph = static_cast<short>(glyphIndex);
    quad.x = std::floor(Raster.x - glyph.xOrigin + 0.0001f);
    quad.y = std::floor(Raster.y - glyph.yOrigin + 0.0001f);
    quad.z = Raster.z;
    for (int c = 0; c < 3; ++c) quad.color[c] = Raster.color[c];
  }
  Raster.x += glyph.xMove;
  Raster.y += glyph.yMove;
}

// --- Display lists ---------------------------------------------------------------------------

enum class OpKind : std::uint8_t { Begin, End, Vertex, TexCoord, Color, Glyph };

struct ListOp {
  OpKind kind;
  GLenum mode;
  float value[3];
  int glyph;
};

constexpr GLuint ListCapacity = 1024;
constexpr int OpCapacity = 8192;
struct ListRange {
  int first, count;
};
ListRange Lists[ListCapacity];
bool ListMade[ListCapacity];
ListOp Ops[OpCapacity];
int OpCount;
GLuint NextList = 1;

GLuint CompilingList;  // 0: not compiling
int CompileFirst;
bool CompileExecutes;

// Appends one op to the list being compiled; an op past the pool's end is dropped.
void Record(const ListOp& op) {
  if (OpCount < OpCapacity) Ops[OpCount++] = op;
}

int ListDepth;  // replays within replays, bounded as GL bounds its nesting

void BeginImmediate(GLenum mode);
void EndImmediate();
void VertexImmediate(GLfloat x, GLfloat y, GLfloat z);

void Replay(GLuint list) {
  if (list == 0 || list >= ListCapacity || !ListMade[list] || ListDepth >= 64) return;
  ++ListDepth;
  const ListRange range = Lists[list];
  for (int k = range.first; k < range.first + range.count; ++k) {
    const ListOp& op = Ops[k];
    switch (op.kind) {
      case OpKind::Begin: BeginImmediate(op.mode); break;
      case OpKind::End: EndImmediate(); break;
      case OpKind::Vertex: VertexImmediate(op.value[0], op.value[1], op.value[2]); break;
      case OpKind::TexCoord: glTexCoord2f(op.value[0], op.value[1]); break;
      case OpKind::Color: LayerColor3f(op.value[0], op.value[1], op.value[2]); break;
      case OpKind::Glyph: DrawGlyph(op.glyph); break;
    }
  }
  --ListDepth;
}

// --- Immediate mode and wide lines -----------------------------------------------------------

bool InsideBegin;
bool WideLine;
GLenum WideLineMode;
constexpr int WideLineCapacity = 64;
float WideLineVertices[WideLineCapacity][3];
int WideLineCount;

bool IsLineMode(GLenum mode) {
  return mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
}

// One segment as a quad: widened across its minor axis by the line width, as GL rasterises
// wide aliased lines, and no longer along its major axis than the segment itself.
void EmitWideSegment(const WindowPoint& a, const WindowPoint& b) {
  const float half = State.lineWidth / 2;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const float ox = xMajor ? 0 : half, oy = xMajor ? half : 0;
  glVertex3f(a.x - ox, a.y - oy, OrthoDepth(a.z));
  glVertex3f(b.x - ox, b.y - oy, OrthoDepth(b.z));
  glVertex3f(b.x + ox, b.y + oy, OrthoDepth(b.z));
  glVertex3f(a.x + ox, a.y + oy, OrthoDepth(a.z));
}

void DrawWideLine() {
  const Transform transform = ReadTransform();
  WindowPoint points[WideLineCapacity];
  for (int k = 0; k < WideLineCount; ++k)
    points[k] = ToWindow(transform, WideLineVertices[k][0], WideLineVertices[k][1],
                         WideLineVertices[k][2]);
  // Lines that reach behind the eye are left out rather than clipped.
  for (int k = 0; k < WideLineCount; ++k)
    if (points[k].z < 0 || points[k].z > 1) return;
  EnterWindowSpace();
  glBegin(GL_QUADS);
  if (WideLineMode == GL_LINES) {
    for (int k = 0; k + 1 < WideLineCount; k += 2) EmitWideSegment(points[k], points[k + 1]);
  } else {
    for (int k = 0; k + 1 < WideLineCount; ++k) EmitWideSegment(points[k], points[k + 1]);
    if (WideLineMode == GL_LINE_LOOP && WideLineCount > 2)
      EmitWideSegment(points[WideLineCount - 1], points[0]);
  }
  glEnd();
  RestoreObjectSpace();
}

void BeginImmediate(GLenum mode) {
  FlushText();
  InsideBegin = true;
  WideLine = IsLineMode(mode) && State.lineWidth > 1;
  if (WideLine) {
    WideLineMode = mode;
    WideLineCount = 0;
    return;
  }
  glBegin(mode);
}

void EndImmediate() {
  if (!InsideBegin) return;
  InsideBegin = false;
  if (WideLine) {
    WideLine = false;
    DrawWideLine();
    return;
  }
  glEnd();
}

void VertexImmediate(GLfloat x, GLfloat y, GLfloat z) {
  if (WideLine) {
    if (WideLineCount < WideLineCapacity) {
      WideLineVertices[WideLineCount][0] = x;
      WideLineVertices[WideLineCount][1] = y;
      WideLineVertices[WideLineCount][2] = z;
      ++WideLineCount;
    }
    return;
  }
  glVertex3f(x, y, z);
}

}  // namespace

// --- Display lists ---------------------------------------------------------------------------

GLuint LayerGenLists(GLsizei range) {
  if (range <= 0 || NextList + static_cast<GLuint>(range) > ListCapacity) return 0;
  const GLuint first = NextList;
  NextList += static_cast<GLuint>(range);
  return first;
}

void LayerNewList(GLuint list, GLenum mode) {
  if (list == 0 || list >= ListCapacity || CompilingList != 0) return;
  CompilingList = list;
  CompileFirst = OpCount;
  CompileExecutes = mode == GL_COMPILE_AND_EXECUTE;
}

void LayerEndList() {
  if (CompilingList == 0) return;
  Lists[CompilingList] = {CompileFirst, OpCount - CompileFirst};
  ListMade[CompilingList] = true;
  const GLuint list = CompilingList;
  CompilingList = 0;
  if (CompileExecutes) LayerCallList(list);
}

void LayerCallList(GLuint list) {
  Replay(list);
  if (ListDepth == 0) FlushText();
}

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
    Replay(State.listBase + offset);
  }
  if (ListDepth == 0) FlushText();
}

void LayerListBase(GLuint base) { State.listBase = base; }

// --- Immediate mode --------------------------------------------------------------------------

void LayerBegin(GLenum mode) {
  if (CompilingList != 0) {
    Record({OpKind::Begin, mode, {0, 0, 0}, 0});
    if (!CompileExecutes) return;
  }
  BeginImmediate(mode);
}

void LayerEnd() {
  if (CompilingList != 0) {
    Record({OpKind::End, 0, {0, 0, 0}, 0});
    if (!CompileExecutes) return;
  }
  EndImmediate();
}

void LayerVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (CompilingList != 0) {
    Record({OpKind::Vertex, 0, {x, y, z}, 0});
    if (!CompileExecutes) return;
  }
  VertexImmediate(x, y, z);
}

void LayerTexCoord2f(GLfloat s, GLfloat t) {
  if (CompilingList != 0) {
    Record({OpKind::TexCoord, 0, {s, t, 0}, 0});
    if (!CompileExecutes) return;
  }
  glTexCoord2f(s, t);
}

void LayerColor3f(GLfloat red, GLfloat green, GLfloat blue) {
  if (CompilingList != 0) {
    Record({OpKind::Color, 0, {red, green, blue}, 0});
    if (!CompileExecutes) return;
  }
  State.color[0] = red;
  State.color[1] = green;
  State.color[2] = blue;
  glColor3f(red, green, blue);
}

void LayerLineWidth(GLfloat width) {
  if (width > 0) State.lineWidth = width;
}

// --- Bitmaps ---------------------------------------------------------------------------------

void LayerRasterPos2i(GLint x, GLint y) {
  const WindowPoint point =
      ToWindow(ReadTransform(), static_cast<float>(x), static_cast<float>(y), 0);
  Raster = {point.x, point.y, point.z, point.inside, {State.color[0], State.color[1], State.color[2]}};
}

void LayerBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                 GLfloat yMove, const GLubyte* bitmap) {
  // A bitmap is read when it is compiled and keeps its place in the atlas; one drawn outside
  // a list gives its place back once it has been drawn.
  const int shelfX = AtlasShelfX, shelfY = AtlasShelfY, shelfHeight = AtlasShelfHeight;
  const int glyphCount = AtlasGlyphCount;
  const int glyph = AddToAtlas(width, height, xOrigin, yOrigin, xMove, yMove, bitmap);
  if (CompilingList != 0) {
    Record({OpKind::Glyph, 0, {0, 0, 0}, glyph});
    if (!CompileExecutes) return;
  }
  DrawGlyph(glyph);
  FlushText();
  if (CompilingList == 0) {
    AtlasShelfX = shelfX;
    AtlasShelfY = shelfY;
    AtlasShelfHeight = shelfHeight;
    AtlasGlyphCount = glyphCount;
  }
}

// --- Tracked state ---------------------------------------------------------------------------

void LayerEnable(GLenum capability) {
  if (capability == GL_DEPTH_TEST) State.depthTest = true;
  if (capability == GL_BLEND) State.blend = true;
  if (capability == GL_TEXTURE_2D) State.texture2D = true;
  glEnable(capability);
}

void LayerDisable(GLenum capability) {
  if (capability == GL_DEPTH_TEST) State.depthTest = false;
  if (capability == GL_BLEND) State.blend = false;
  if (capability == GL_TEXTURE_2D) State.texture2D = false;
  glDisable(capability);
}

void LayerDepthFunc(GLenum function) {
  State.depthFunc = function;
  glDepthFunc(function);
}

void LayerBlendFunc(GLenum source, GLenum destination) {
  State.blendSource = source;
  State.blendDestination = destination;
  glBlendFunc(source, destination);
}

void LayerViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  State.viewport[0] = x;
  State.viewport[1] = y;
  State.viewport[2] = width;
  State.viewport[3] = height;
  glViewport(x, y, width, height);
}

void LayerBindTexture(GLenum target, GLuint texture) {
  if (target == GL_TEXTURE_2D) State.texture = texture;
  glBindTexture(target, texture);
}

void LayerMatrixMode(GLenum mode) {
  MatrixMode = mode;
  glMatrixMode(mode);
}

void LayerPushAttrib(GLbitfield mask) {
  if (AttribDepth < AttribStackDepth) AttribStack[AttribDepth] = {mask, State};
  ++AttribDepth;
}

// Restores the saved groups the layer keeps: current colour, line, depth buffer, enables,
// colour buffer (blending), viewport, list base and texture binding.
void LayerPopAttrib() {
  if (AttribDepth == 0) return;
  --AttribDepth;
  if (AttribDepth >= AttribStackDepth) return;
  const GLbitfield mask = AttribStack[AttribDepth].mask;
  const TrackedState& saved = AttribStack[AttribDepth].state;
  if (mask & GL_CURRENT_BIT) LayerColor3f(saved.color[0], saved.color[1], saved.color[2]);
  if (mask & GL_LINE_BIT) State.lineWidth = saved.lineWidth;
  if (mask & (GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT)) {
    State.depthTest = saved.depthTest;
    SetCapability(GL_DEPTH_TEST, saved.depthTest);
  }
  if (mask & GL_DEPTH_BUFFER_BIT) LayerDepthFunc(saved.depthFunc);
  if (mask & (GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT)) {
    State.blend = saved.blend;
    SetCapability(GL_BLEND, saved.blend);
  }
  if (mask & GL_COLOR_BUFFER_BIT) LayerBlendFunc(saved.blendSource, saved.blendDestination);
  if (mask & GL_ENABLE_BIT) {
    State.texture2D = saved.texture2D;
    SetCapability(GL_TEXTURE_2D, saved.texture2D);
  }
  if (mask & GL_VIEWPORT_BIT)
    LayerViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
  if (mask & GL_LIST_BIT) State.listBase = saved.listBase;
  if (mask & GL_TEXTURE_BIT) LayerBindTexture(GL_TEXTURE_2D, saved.texture);
}

void LayerPixelStorei(GLenum name, GLint value) {
  // WebGL knows only the alignments; the demo never sets the other unpack modes off zero.
  if (name != GL_UNPACK_ALIGNMENT && name != GL_PACK_ALIGNMENT) return;
  if (value != 1 && value != 2 && value != 4 && value != 8) return;
  if (name == GL_UNPACK_ALIGNMENT) UnpackAlignment = value;
  glPixelStorei(name, value);
}

void LayerGetIntegerv(GLenum name, GLint* values) {
  if (name == GL_UNPACK_ALIGNMENT) {
    *values = UnpackAlignment;
    return;
  }
  glGetIntegerv(name, values);
}

// --- Calls WebGL takes otherwise -------------------------------------------------------------

// WebGL always interpolates in perspective and has no such hint.
void LayerHint(GLenum target, GLenum mode) {
  if (target != GL_PERSPECTIVE_CORRECTION_HINT) glHint(target, mode);
}

// The emulation always shades smoothly, which is the only model the demo asks for.
void LayerShadeModel(GLenum) {}

void LayerClearDepth(GLclampd depth) { glClearDepthf(static_cast<GLclampf>(depth)); }

namespace {

GLenum PixelFormatOf(GLint components) {
  if (components == 3) return GL_RGB;
  if (components == 4) return GL_RGBA;
  return static_cast<GLenum>(components);
}

int BytesPerPixel(GLenum format) { return format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0; }

bool IsPowerOfTwo(GLint n) { return n > 0 && (n & (n - 1)) == 0; }

// Room for one halved level of the largest texture the demo loads, and more.
constexpr int MipmapScratchBytes = 512 * 512 * 4;
std::uint8_t MipmapScratch[2][MipmapScratchBytes];

}  // namespace

// Uploads the image and its chain of halved levels, each pixel the mean of the 2 x 2 above
// it, as GLU builds them. Only power-of-two sides of 8-bit RGB or RGBA are taken, which is
// all that WebGL can mipmap; anything else returns GLU's error for a bad value.
GLint LayerBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height,
                          GLenum format, GLenum type, const void* pixels) {
  const GLenum internal = PixelFormatOf(components);
  const int bytes = BytesPerPixel(format);
  if (internal != format || bytes == 0 || type != GL_UNSIGNED_BYTE || !IsPowerOfTwo(width) ||
      !IsPowerOfTwo(height) || pixels == nullptr)
    return GLU_INVALID_VALUE;
  glTexImage2D(target, 0, static_cast<GLint>(internal), width, height, 0, format, type, pixels);
  // Rows of the halved levels are packed tight; the caller's alignment comes back at the end.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int alignment = UnpackAlignment;
  const std::uint8_t* source = static_cast<const std::uint8_t*>(pixels);
  int sourceStride = (width * bytes + alignment - 1) / alignment * alignment;
  int level = 0;
  int buffer = 0;
  while (width > 1 || height > 1) {
    const int halfWidth = width > 1 ? width / 2 : 1;
    const int halfHeight = height > 1 ? height / 2 : 1;
    if (halfWidth * halfHeight * bytes > MipmapScratchBytes) break;
    std::uint8_t* halved = MipmapScratch[buffer];
    for (int y = 0; y < halfHeight; ++y) {
      const int y0 = y * 2, y1 = height > 1 ? y * 2 + 1 : y * 2;
      for (int x = 0; x < halfWidth; ++x) {
        const int x0 = x * 2, x1 = width > 1 ? x * 2 + 1 : x * 2;
        for (int c = 0; c < bytes; ++c) {
          const int sum = source[y0 * sourceStride + x0 * bytes + c] +
                          source[y0 * sourceStride + x1 * bytes + c] +
                          source[y1 * sourceStride + x0 * bytes + c] +
                          source[y1 * sourceStride + x1 * bytes + c];
          halved[(y * halfWidth + x) * bytes + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    width = halfWidth;
    height = halfHeight;
    ++level;
    glTexImage2D(target, level, static_cast<GLint>(internal), width, height, 0, format, type,
                 halved);
    source = halved;
    sourceStride = width * bytes;
    buffer = 1 - buffer;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  return 0;
}
