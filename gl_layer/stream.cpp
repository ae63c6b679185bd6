// The frame's draw stream: every draw of the layer lands here as vertices and indices in one
// buffer, or as one more instance of a list's static buffer, and consecutive draws under the
// same state run together as one. The device plays it to WebGL at the end of the frame, or
// earlier when it is full or a texture is about to change under it.
#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// 16-bit indices reach 65536 vertices, which is as many as WebGL 1 takes in one buffer
// without an extension; a frame of the demo sends about 8,000.
constexpr int VertexCapacity = 65536;
// Three indices a vertex, 196608 in all. The 16-bit limit is on the vertex an index names, not on
// how many indices there are.
constexpr int IndexCapacity = 3 * VertexCapacity;
constexpr int InstanceCapacity = 4096;
constexpr int CommandCapacity = 1024;

// Commands hold ranges into the other arrays, so these fill in step and are emptied together.
// Being static, the counts start at zero.
struct Stream {
  StreamVertex vertices[VertexCapacity];
  std::uint16_t indices[IndexCapacity];
  Instance instances[InstanceCapacity];
  Command commands[CommandCapacity];
  int vertexCount, indexCount, instanceCount, commandCount;
};
Stream Frame;

// Decides whether two draws may run together, so a new field of DrawState that affects drawing
// must be compared here. webTexture is left out because it is filled in only at a flush, and the
// scissor box counts only while the test is on.
bool SameState(const DrawState& a, const DrawState& b) {
  return a.texture == b.texture && a.depthTest == b.depthTest && a.blend == b.blend &&
         a.glyphs == b.glyphs && a.primitive == b.primitive && a.depthFunc == b.depthFunc &&
         a.blendSource == b.blendSource && a.blendDestination == b.blendDestination &&
         a.viewport[0] == b.viewport[0] && a.viewport[1] == b.viewport[1] &&
         a.viewport[2] == b.viewport[2] && a.viewport[3] == b.viewport[3] &&
         a.colorMask == b.colorMask && a.scissorTest == b.scissorTest &&
         (!a.scissorTest || (a.scissor[0] == b.scissor[0] && a.scissor[1] == b.scissor[1] &&
                             a.scissor[2] == b.scissor[2] && a.scissor[3] == b.scissor[3]));
}

// Only the newest command may be extended; joining an older one would change the drawing order.
Command* LastCommand() {
  return Frame.commandCount > 0 ? &Frame.commands[Frame.commandCount - 1] : nullptr;
}

// Does not check for room: callers flush first when the commands are full. The slot is cleared
// because an earlier frame's values may still be in it.
Command& NewCommand(CommandKind kind, const DrawState& state, int first) {
  Command& command = Frame.commands[Frame.commandCount++];
  command = {};
  command.kind = kind;
  command.state = state;
  command.first = first;
  return command;
}

std::uint8_t ColorByte(GLfloat value) {
  // Written as a negation so that NaN gives 0 too, and does not reach the cast.
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  // The added 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<std::uint8_t>(value * 255 + 0.5f);
}

}  // namespace

// Settings that are switched off get fixed values, so draws that differ only in an unused depth or
// blend function still compare equal and run together.
DrawState CurrentDrawState(Primitive primitive) {
  DrawState state{};
  // A texture without an image counts as none, so such draws also match untextured ones.
  state.texture = State.texture2D && TextureHasImage(State.texture) ? State.texture : 0;
  state.depthTest = State.depthTest;
  state.depthFunc = State.depthTest ? State.depthFunc : GL_ALWAYS;
  state.blend = State.blend;
  state.blendSource = State.blend ? State.blendSource : GL_ONE;
  state.blendDestination = State.blend ? State.blendDestination : GL_ZERO;
  state.glyphs = false;
  state.primitive = primitive;
  for (int k = 0; k < 4; ++k) state.viewport[k] = State.viewport[k];
  state.scissorTest = State.scissorTest;
  for (int k = 0; k < 4; ++k) state.scissor[k] = State.scissor[k];
  // All four channels on give 15; with red off it is 14.
  state.colorMask = static_cast<std::uint8_t>(State.colorMask[0] | State.colorMask[1] << 1 |
                                              State.colorMask[2] << 2 | State.colorMask[3] << 3);
  return state;
}

// Counts the room as used at once, so the caller must fill all of it, and do so before anything
// can flush the stream.
bool Reserve(const DrawState& state, int vertexCount, int indexCount, Reserved& reserved) {
  if (vertexCount <= 0 || indexCount <= 0 || vertexCount > VertexCapacity ||
      indexCount > IndexCapacity)
    return false;
  // After the flush the request fits, because the check above has bounded it by the whole
  // capacity.
  if (Frame.vertexCount + vertexCount > VertexCapacity ||
      Frame.indexCount + indexCount > IndexCapacity || Frame.commandCount == CommandCapacity)
    FlushStream();
  // Looked up after the possible flush, which empties the command list.
  Command* last = LastCommand();
  if (last != nullptr && last->kind == CommandKind::Draw && SameState(last->state, state) &&
      last->first + last->count == Frame.indexCount)
    last->count += indexCount;
  else
    NewCommand(CommandKind::Draw, state, Frame.indexCount).count = indexCount;
  reserved.vertices = Frame.vertices + Frame.vertexCount;
  reserved.indices = Frame.indices + Frame.indexCount;
  // Fits 16 bits: at least one vertex was asked for and fits, so the start is at most 65535. With
  // 100 vertices waiting, first is 100.
  reserved.first = static_cast<std::uint16_t>(Frame.vertexCount);
  Frame.vertexCount += vertexCount;
  Frame.indexCount += indexCount;
  return true;
}

StreamVertex MakeVertex(const float (&clip)[4], const GLfloat* texCoord, const GLfloat* color) {
  StreamVertex vertex;
  for (int k = 0; k < 4; ++k) vertex.position[k] = clip[k];
  vertex.texCoord[0] = texCoord[0];
  vertex.texCoord[1] = texCoord[1];
  for (int k = 0; k < 4; ++k) vertex.color[k] = ColorByte(color[k]);
  return vertex;
}

// Copies the matrix and colour, so the caller may change both at once afterwards. On false nothing
// was added to the stream.
bool StreamListCall(GLuint list, ListBuffer buffer, const Matrix& clip, const GLfloat* color) {
  if (!DeviceCanInstance() || buffer.buffer == 0) return false;
  if (Frame.instanceCount == InstanceCapacity || Frame.commandCount == CommandCapacity)
    FlushStream();
  const DrawState state = CurrentDrawState(Primitive::Triangles);
  Command* last = LastCommand();
  // One draw covers one buffer, so the list must match as well as the state, and its instances
  // must lie side by side.
  if (last != nullptr && last->kind == CommandKind::DrawList && last->list == list &&
      SameState(last->state, state) && last->first + last->count == Frame.instanceCount) {
    ++last->count;
  } else {
    Command& command = NewCommand(CommandKind::DrawList, state, Frame.instanceCount);
    command.list = list;
    command.listBuffer = buffer;
    command.count = 1;
  }
  Instance& instance = Frame.instances[Frame.instanceCount++];
  for (int k = 0; k < 16; ++k) instance.clip[k] = clip.m[k];
  for (int k = 0; k < 4; ++k) instance.color[k] = color[k];
  return true;
}

void StreamClear(GLbitfield mask) {
  if (mask == 0) return;
  if (Frame.commandCount == CommandCapacity) FlushStream();
  // A clear takes its place among the draws as a command of its own, so draws before and after it
  // do not join.
  Command& command = NewCommand(CommandKind::Clear, CurrentDrawState(Primitive::Triangles), 0);
  command.clearMask = mask;
  // The clear values are copied now, since the tracked ones may change before the stream is
  // played.
  for (int k = 0; k < 4; ++k) command.clearColor[k] = State.clearColor[k];
  command.clearDepth = State.clearDepth;
}

// Also called in mid-frame, whenever an array is full or a list's buffer is about to go. Pointers
// from Reserve must not be written through afterwards, as the next draws reuse that room.
void FlushStream() {
  // The WebGL textures as they are now: after a lost context they are made anew.
  for (int k = 0; k < Frame.commandCount; ++k) {
    DrawState& state = Frame.commands[k].state;
    state.webTexture = state.texture != 0 ? WebTextureOf(state.texture) : 0;
  }
  if (Frame.commandCount > 0)
    PlayCommands(Frame.vertices, Frame.vertexCount, Frame.indices, Frame.indexCount,
                 Frame.instances, Frame.instanceCount, Frame.commands, Frame.commandCount);
  // Only the counts are reset; the old contents are overwritten as new draws arrive.
  Frame.vertexCount = Frame.indexCount = Frame.instanceCount = Frame.commandCount = 0;
}

}  // namespace gl_layer
