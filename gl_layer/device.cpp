// The layer's WebGL side: two small programs in place of the fixed-function pipeline (one for
// the stream's vertices, already in clip space, one for instances of a list's static buffer),
// the stream's buffers, a white texture for untextured draws, and the play of the frame's
// commands with each state set only when it changes. All of it is made anew when a lost
// context is given back.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdio>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// GLSL ES 1.00, which WebGL 1 takes and Mesa's desktop GL too. The colour modulates the
// texel, as GL_MODULATE does; untextured draws sample a white texel.
const char* const StreamVertexShader = R"(#version 100
attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 color;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColor;
void main() {
  fragmentTexCoord = texCoord;
  fragmentColor = color;
  gl_Position = position;
}
)";

// The four clip attributes are the columns of one matrix that takes object space to clip space.
// They step once per instance, so many copies of a list can be drawn in one call without a uniform
// set between them.
const char* const ListVertexShader = R"(#version 100
attribute vec3 position;
attribute vec2 texCoord;
attribute vec4 color;
attribute vec4 clip0;
attribute vec4 clip1;
attribute vec4 clip2;
attribute vec4 clip3;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColor;
void main() {
  fragmentTexCoord = texCoord;
  fragmentColor = color;
  gl_Position = mat4(clip0, clip1, clip2, clip3) * vec4(position, 1.0);
}
)";

// High precision where there is any: the tunnel's texture coordinates grow past 90.
const char* const FragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColor;
void main() {
  gl_FragColor = fragmentColor * texture2D(picture, fragmentTexCoord);
}
)";

// Both programs are bound to these numbers before linking, so the two layouts share one set of
// arrays. Clip is the first of four locations, one per matrix column: 3, 4, 5 and 6.
enum Attribute : GLuint { Position = 0, TexCoord = 1, Color = 2, Clip = 3 };
// What the attribute pointers describe at the moment. None makes the next draw set them all again,
// whichever kind it is.
enum class Layout { None, Stream, List };

// The two rebuilds of Web below fill this by position, so the order of the first nine fields is
// part of their meaning. A field put among them shifts the names kept over a reset; cached state
// belongs after whiteTexture.
struct Device {
  bool made = false;
  bool lost = false;
  bool instancing = false;
  GLuint streamProgram = 0, listProgram = 0;
  GLuint vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
  GLuint whiteTexture = 0;
  // What WebGL has now, so that each state is set only when it changes.
  GLuint program = 0;
  Layout layout = Layout::None;
  // The list whose static buffer Position and TexCoord read, or 0 for none.
  GLuint layoutList = 0;
  // The instance at which the Clip and Color pointers start, or -1 when they must be set again.
  int layoutInstance = -1;
  GLuint texture = ~0u;
  // Three values: 0 off, 1 on, -1 unknown. The last equals neither bool, so the first use after a
  // start or reset reaches WebGL.
  int depthTest = -1, blend = -1, scissorTest = -1;
  int colorMask = -1;
  GLint scissor[4] = {-1, -1, -1, -1};
  GLenum depthFunc = 0, blendSource = 0, blendDestination = 0;
  GLint viewport[4] = {-1, -1, -1, -1};
  GLfloat clearColor[4] = {-1, -1, -1, -1};
  GLfloat clearDepth = -1;
};
Device Web;

// The compile status is not asked for here. A shader that fails to compile makes the link fail,
// and MakeProgram reports that.
GLuint CompileShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint MakeProgram(const char* vertexSource, bool list) {
  const GLuint program = glCreateProgram();
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentShader);
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Locations take effect at the link, so they must be bound before it.
  glBindAttribLocation(program, Position, "position");
  glBindAttribLocation(program, TexCoord, "texCoord");
  glBindAttribLocation(program, Color, "color");
  if (list) {
    const char* const names[4] = {"clip0", "clip1", "clip2", "clip3"};
    // clip0 goes to location 3 and clip3 to location 6.
    for (GLuint k = 0; k < 4; ++k) glBindAttribLocation(program, Clip + k, names[k]);
  }
  glLinkProgram(program);
  // A program the browser refuses would leave every frame black without a word.
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // While the context is known to be lost, a failed link says nothing about the shaders, so no
  // message is written.
  if (linked != GL_TRUE && !Web.lost) {
    char log[512] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "The GL layer's shaders do not link: %s\n", log);
  }
  // The shaders stay alive as long as the program they are attached to; this only gives up the
  // names.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

// The cached value is a reference into Web, so each capability brings its own memory of what was
// last set.
void SetCapability(GLenum capability, bool on, int& cached) {
  if (cached == static_cast<int>(on)) return;
  cached = on;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

// What a clear obeys as well as a draw: the scissor and the colour mask.
void ApplyWriteState(const DrawState& state) {
  SetCapability(GL_SCISSOR_TEST, state.scissorTest, Web.scissorTest);
  const GLint* box = state.scissor;
  // The box matters only while the test is on. One that changes while it is off is left unsent,
  // and is compared again at the next draw or clear that turns the test on.
  if (state.scissorTest && (box[0] != Web.scissor[0] || box[1] != Web.scissor[1] ||
                            box[2] != Web.scissor[2] || box[3] != Web.scissor[3])) {
    for (int k = 0; k < 4; ++k) Web.scissor[k] = box[k];
    glScissor(box[0], box[1], box[2], box[3]);
  }
  // One bit per channel: 1 red, 2 green, 4 blue, 8 alpha. A mask of 5 writes red and blue only.
  if (Web.colorMask != state.colorMask) {
    Web.colorMask = state.colorMask;
    glColorMask(state.colorMask & 1 ? GL_TRUE : GL_FALSE, state.colorMask & 2 ? GL_TRUE : GL_FALSE,
                state.colorMask & 4 ? GL_TRUE : GL_FALSE, state.colorMask & 8 ? GL_TRUE : GL_FALSE);
  }
}

// Brings WebGL to the state a draw was recorded with. Functions that have no effect while their
// test is off are skipped, which saves calls and leaves the cache true to what WebGL really holds.
void ApplyState(const DrawState& state) {
  ApplyWriteState(state);
  SetCapability(GL_DEPTH_TEST, state.depthTest, Web.depthTest);
  if (state.depthTest && Web.depthFunc != state.depthFunc) {
    Web.depthFunc = state.depthFunc;
    glDepthFunc(state.depthFunc);
  }
  GLenum source = state.blendSource, destination = state.blendDestination;
  if (state.glyphs) {
    // Set bits take the raster colour, clear bits leave the pixel as it is.
    source = GL_SRC_ALPHA;
    destination = GL_ONE_MINUS_SRC_ALPHA;
  }
  // Glyphs blend even where the recorded state has blending off, since their clear bits must leave
  // the picture alone.
  const bool blend = state.blend || state.glyphs;
  SetCapability(GL_BLEND, blend, Web.blend);
  if (blend && (Web.blendSource != source || Web.blendDestination != destination)) {
    Web.blendSource = source;
    Web.blendDestination = destination;
    glBlendFunc(source, destination);
  }
  const GLint* viewport = state.viewport;
  if (viewport[0] != Web.viewport[0] || viewport[1] != Web.viewport[1] ||
      viewport[2] != Web.viewport[2] || viewport[3] != Web.viewport[3]) {
    for (int k = 0; k < 4; ++k) Web.viewport[k] = viewport[k];
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }
  // Texture 0 means an untextured draw. The white texel multiplies the colour by 1, so one
  // fragment shader serves both kinds. The sampler uniform is not set here and keeps its initial
  // value, unit 0.
  const GLuint texture = state.webTexture != 0 ? state.webTexture : Web.whiteTexture;
  if (Web.texture != texture) {
    Web.texture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
  }
}

// All program changes in this file go through here, or Web.program would no longer tell which is
// in use.
void UseProgram(GLuint program) {
  if (Web.program == program) return;
  Web.program = program;
  glUseProgram(program);
}

// Points the attributes at the stream's interleaved vertices. The program is chosen before the
// early return, as the layout may already be right.
void UseStreamLayout() {
  UseProgram(Web.streamProgram);
  if (Web.layout == Layout::Stream) return;
  // The list layout reads Color once per instance. Left so, a stream draw would take one colour
  // for all its vertices. The Clip arrays are switched off, so their divisors can stay as they
  // are.
  if (Web.layout == Layout::List) {
    for (GLuint k = 0; k < 4; ++k) glDisableVertexAttribArray(Clip + k);
    glVertexAttribDivisor(Color, 0);
  }
  Web.layout = Layout::Stream;
  Web.layoutList = 0;
  Web.layoutInstance = -1;
  // An attribute pointer takes the array buffer bound at the time of the call, so the bind must
  // come first.
  glBindBuffer(GL_ARRAY_BUFFER, Web.vertexBuffer);
  constexpr GLsizei stride = sizeof(StreamVertex);
  glVertexAttribPointer(Position, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribPointer(TexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(StreamVertex, texCoord)));
  // Colours are four bytes here, normalised so that 255 reads as 1 in the shader. Instances carry
  // theirs as floats.
  glVertexAttribPointer(Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Sets up in three independent steps, each skipped when already done: the list's own vertices, the
// per-instance stepping, and the place in the instance buffer. Runs of draws of one list thus
// change only the last.
void UseListLayout(GLuint list, GLuint buffer, int firstInstance) {
  UseProgram(Web.listProgram);
  if (Web.layout != Layout::List || Web.layoutList != list) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Three floats of position, then two of texture coordinates: 20 bytes a vertex, with the
    // coordinates at byte 12.
    constexpr GLsizei stride = 5 * sizeof(float);
    glVertexAttribPointer(Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(TexCoord, 2, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
    // After a stream draw Color still points into the stream's buffer, so the instance pointers
    // must be set again too.
    Web.layoutInstance = -1;
  }
  if (Web.layout != Layout::List) {
    // A divisor of 1 moves an attribute on once per instance instead of once per vertex.
    for (GLuint k = 0; k < 4; ++k) {
      glEnableVertexAttribArray(Clip + k);
      glVertexAttribDivisor(Clip + k, 1);
    }
    glVertexAttribDivisor(Color, 1);
  }
  Web.layout = Layout::List;
  Web.layoutList = list;
  // The instanced draw has no parameter for a first instance, so the pointers themselves are
  // moved. For instance 3, column 2 starts at 3 * sizeof(Instance) + 32 bytes.
  if (Web.layoutInstance != firstInstance) {
    Web.layoutInstance = firstInstance;
    glBindBuffer(GL_ARRAY_BUFFER, Web.instanceBuffer);
    const std::size_t base = sizeof(Instance) * static_cast<std::size_t>(firstInstance);
    for (GLuint k = 0; k < 4; ++k)
      glVertexAttribPointer(Clip + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            Offset(base + 4 * sizeof(float) * k));
    glVertexAttribPointer(Color, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + offsetof(Instance, color)));
  }
}

// A clear keeps to the scissor and colour mask of the moment it was recorded. Depth test, blending
// and viewport have no effect on it and are left for the next draw.
void Clear(const Command& command) {
  ApplyWriteState(command.state);
  const GLfloat* color = command.clearColor;
  if (color[0] != Web.clearColor[0] || color[1] != Web.clearColor[1] ||
      color[2] != Web.clearColor[2] || color[3] != Web.clearColor[3]) {
    for (int k = 0; k < 4; ++k) Web.clearColor[k] = color[k];
    glClearColor(color[0], color[1], color[2], color[3]);
  }
  if (command.clearDepth != Web.clearDepth) {
    Web.clearDepth = command.clearDepth;
    glClearDepthf(command.clearDepth);
  }
  glClear(command.clearMask);
}

}  // namespace

// Makes the programs, buffers and white texture in the current context. The names held before are
// dropped without being deleted, because after a loss they mean nothing.
void MakeDeviceObjects() {
  // Only the three flags survive; every cached value returns to its unknown default. Without this,
  // states would be taken as set in a context that has never seen them.
  Web = Device{Web.made, Web.lost, Web.instancing};
  Web.streamProgram = MakeProgram(StreamVertexShader, false);
  Web.listProgram = MakeProgram(ListVertexShader, true);
  GLuint buffers[3] = {0, 0, 0};
  glGenBuffers(3, buffers);
  Web.vertexBuffer = buffers[0];
  Web.indexBuffer = buffers[1];
  Web.instanceBuffer = buffers[2];
  // This binding is made once and then relied on: PlayCommands uploads and draws indices without
  // binding the buffer again. Code that binds another element buffer must put this one back.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Web.indexBuffer);
  glEnableVertexAttribArray(Position);
  glEnableVertexAttribArray(TexCoord);
  glEnableVertexAttribArray(Color);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &Web.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, Web.whiteTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter wants mipmaps. With one level only, the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  Web.texture = Web.whiteTexture;
  Web.made = true;
}

// The instancing flag is what the caller of StartDevice said of the context; nothing here asks
// WebGL.
bool DeviceCanInstance() { return Web.instancing && !Web.lost; }

// A device not yet started counts as lost, so draws and uploads before the start do nothing.
bool DeviceLost() { return Web.lost || !Web.made; }

// Uploads the frame's arrays whole, then plays the commands in their recorded order. Nothing is
// drawn while the device is lost, and the frame's commands are not kept here for later.
void PlayCommands(const StreamVertex* vertices, int vertexCount, const std::uint16_t* indices,
                  int indexCount, const Instance* instances, int instanceCount,
                  const Command* commands, int commandCount) {
  if (DeviceLost()) return;
  if (vertexCount > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, Web.vertexBuffer);
    glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(sizeof(StreamVertex) * static_cast<std::size_t>(vertexCount)),
        vertices, GL_STREAM_DRAW);
    // Goes to the index buffer, which has stayed bound since the device was made or reset.
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(sizeof(std::uint16_t) * static_cast<std::size_t>(indexCount)),
        indices, GL_STREAM_DRAW);
  }
  if (instanceCount > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, Web.instanceBuffer);
    glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(sizeof(Instance) * static_cast<std::size_t>(instanceCount)),
        instances, GL_STREAM_DRAW);
    Web.layoutInstance = -1;
  }
  // The attribute pointers name the buffers, which keep their names over new data; only the
  // array buffer bound may have changed.
  if (Web.layout == Layout::Stream) Web.layout = Layout::None;
  for (int k = 0; k < commandCount; ++k) {
    const Command& command = commands[k];
    switch (command.kind) {
      case CommandKind::Clear: Clear(command); break;
      case CommandKind::Draw:
        ApplyState(command.state);
        UseStreamLayout();
        // The command's first is a count of indices and the offset is in bytes: first 6 starts at
        // byte 12.
        glDrawElements(command.state.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES,
                       command.count, GL_UNSIGNED_SHORT,
                       Offset(sizeof(std::uint16_t) * static_cast<std::size_t>(command.first)));
        break;
      case CommandKind::DrawList: {
        // In this kind of command, first and count are the first instance and the number of
        // instances, not indices.
        const ListBuffer list = command.listBuffer;
        // MakeStaticBuffer gives 0 when the device is lost, and such a list has nothing to draw
        // from.
        if (list.buffer == 0) break;
        ApplyState(command.state);
        UseListLayout(command.list, list.buffer, command.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, list.vertexCount, command.count);
        break;
      }
    }
  }
}

// Returns 0 without a working context. Otherwise the caller gets the buffer's name, and the new
// buffer is left bound as the array buffer.
GLuint MakeStaticBuffer(const float* data, int floats) {
  if (DeviceLost()) return 0;
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(sizeof(float) * static_cast<std::size_t>(floats)), data,
               GL_STATIC_DRAW);
  if (Web.layout == Layout::Stream) Web.layout = Layout::None;
  // The next list draw sets its pointers afresh, even for the list drawn last, whose buffer may
  // now be a different one.
  Web.layoutList = 0;
  return buffer;
}

// Binds a WebGL texture for an upload, outside the cached state.
void BindForUpload(GLuint texture) {
  // The cache follows the bind, so the next draw that needs another texture still binds its own.
  Web.texture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Serves both the first start and a restored context. The loss mark is cleared first: while it
// stands, link errors go unreported and MakeStaticBuffer returns 0.
void StartDevice(bool instancing) {
  Web.instancing = instancing;
  Web.lost = false;
  MakeDeviceObjects();
}

void ResetDeviceState() {
  // Keeps the flags and the names of the objects, and forgets the rest, so the next draw or clear
  // sets each state it needs.
  Web = Device{Web.made,          Web.lost,           Web.instancing,
               Web.streamProgram, Web.listProgram,    Web.vertexBuffer,
               Web.indexBuffer,   Web.instanceBuffer, Web.whiteTexture};
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Web.indexBuffer);
  // The seven locations are 0 to 6: position, texture coordinates, colour and the four matrix
  // columns.
  for (GLuint k = 0; k < 7; ++k) glDisableVertexAttribArray(k);
  // With the layout back at None, UseStreamLayout no longer knows that Color may be stepping per
  // instance, so it is undone here. The call is made only where instancing is available.
  if (Web.instancing) glVertexAttribDivisor(Color, 0);
  glEnableVertexAttribArray(Position);
  glEnableVertexAttribArray(TexCoord);
  glEnableVertexAttribArray(Color);
}

// From here until StartDevice, PlayCommands returns at once and no static buffer is made.
void MarkDeviceLost() { Web.lost = true; }

}  // namespace gl_layer
