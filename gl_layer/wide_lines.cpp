// Lines wider than one pixel, which WebGL does not draw: each segment becomes a quad in window
// space, widened across its minor axis by the line width as GL rasterises wide aliased lines,
// and goes into the stream as two triangles.
#include <cmath>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

struct WindowPoint {
  float x, y, z;
};

WindowPoint ToWindow(const StreamVertex& vertex) {
  const float* clip = vertex.position;
  const GLint* viewport = State.viewport;
  const float w = clip[3];
  return {static_cast<float>(viewport[0]) + (clip[0] / w + 1) * static_cast<float>(viewport[2]) / 2,
          static_cast<float>(viewport[1]) + (clip[1] / w + 1) * static_cast<float>(viewport[3]) / 2,
          (clip[2] / w + 1) / 2};
}

// A window point as clip coordinates with w = 1, which the viewport maps back onto it.
StreamVertex FromWindow(float x, float y, float z, const StreamVertex& like) {
  const GLint* viewport = State.viewport;
  StreamVertex vertex = like;
  vertex.position[0] =
      (x - static_cast<float>(viewport[0])) * 2 / static_cast<float>(viewport[2]) - 1;
  vertex.position[1] =
      (y - static_cast<float>(viewport[1])) * 2 / static_cast<float>(viewport[3]) - 1;
  vertex.position[2] = z * 2 - 1;
  vertex.position[3] = 1;
  return vertex;
}

}  // namespace

void DrawWideLines(GLenum mode, const StreamVertex* vertices, int count) {
  if (State.viewport[2] <= 0 || State.viewport[3] <= 0) return;
  // Lines that reach behind the eye or past the depth range are left out rather than clipped.
  for (int k = 0; k < count; ++k) {
    if (vertices[k].position[3] <= 0) return;
    const float z = ToWindow(vertices[k]).z;
    if (z < 0 || z > 1) return;
  }
  const int segments = PrimitiveIndexCount(mode, count) / 2;
  Reserved reserved;
  if (segments == 0 ||
      !Reserve(CurrentDrawState(Primitive::Triangles), 4 * segments, 6 * segments, reserved))
    return;
  std::uint16_t ends[2 * 4096];
  PrimitiveIndices(mode, count, ends);
  // GL rounds the width of aliased lines to whole pixels, as the desktop's lines are drawn.
  const float half = std::floor(State.lineWidth + 0.5f) / 2;
  for (int s = 0; s < segments; ++s) {
    const StreamVertex& from = vertices[ends[2 * s]];
    const StreamVertex& to = vertices[ends[2 * s + 1]];
    const WindowPoint a = ToWindow(from), b = ToWindow(to);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const float ox = xMajor ? 0 : half, oy = xMajor ? half : 0;
    StreamVertex* quad = reserved.vertices + 4 * s;
    quad[0] = FromWindow(a.x - ox, a.y - oy, a.z, from);
    quad[1] = FromWindow(b.x - ox, b.y - oy, b.z, to);
    quad[2] = FromWindow(b.x + ox, b.y + oy, b.z, to);
    quad[3] = FromWindow(a.x + ox, a.y + oy, a.z, from);
    const int first = reserved.first + 4 * s;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
      reserved.indices[6 * s + k] = static_cast<std::uint16_t>(first + order[k]);
  }
}

}  // namespace gl_layer
