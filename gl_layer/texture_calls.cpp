// The GL calls on textures: names, binding, parameters, images and the mipmap chain GLU builds
// (made here the same way), each change made after the draws waiting in the stream.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

void UpdateOwnTextureRows(GLuint layerName, int firstRow, int rowCount) {
  TextureRecord* record = TextureRecordOf(layerName);
  if (record == nullptr || record->external == nullptr || rowCount <= 0) return;
  FlushStream();
  if (!BindRecord(*record)) return;
  const int bytes = BytesPerTexel(record->format);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, record->width[0], rowCount, record->format,
                  GL_UNSIGNED_BYTE,
                  record->external + static_cast<std::size_t>(firstRow) * record->width[0] * bytes);
}

}  // namespace gl_layer

using namespace gl_layer;

void LayerGenTextures(GLsizei count, GLuint* names) {
  for (GLsizei k = 0; k < count; ++k) names[k] = NewName();
}

void LayerDeleteTextures(GLsizei count, const GLuint* names) {
  FlushStream();
  for (GLsizei k = 0; k < count; ++k) {
    TextureRecord* record = TextureRecordOf(names[k]);
    if (record == nullptr || record->external != nullptr) continue;
    if (record->web != 0 && !DeviceLost()) glDeleteTextures(1, &record->web);
    FreeLevels(*record);
    record->named = false;
    if (State.texture == names[k]) State.texture = 0;
  }
}

void LayerBindTexture(GLenum target, GLuint texture) {
  if (target != GL_TEXTURE_2D) return;
  // Binding makes a name, as in GL.
  if (texture != 0 && texture < TextureCapacity && !Textures[texture].named) {
    Textures[texture] = {};
    Textures[texture].named = true;
    Textures[texture].minFilter = GL_NEAREST_MIPMAP_LINEAR;
    Textures[texture].magFilter = GL_LINEAR;
    Textures[texture].wrapS = Textures[texture].wrapT = GL_REPEAT;
  }
  State.texture = texture;
}

void LayerTexParameteri(GLenum target, GLenum name, GLint value) {
  TextureRecord* record = TextureRecordOf(State.texture);
  if (target != GL_TEXTURE_2D || record == nullptr) return;
  GLint* field = name == GL_TEXTURE_MIN_FILTER   ? &record->minFilter
                 : name == GL_TEXTURE_MAG_FILTER ? &record->magFilter
                 : name == GL_TEXTURE_WRAP_S     ? &record->wrapS
                 : name == GL_TEXTURE_WRAP_T     ? &record->wrapT
                                                 : nullptr;
  if (field == nullptr) return;
  // WebGL has no GL_CLAMP; its edge clamp is what the demo's GL draws the same way.
  if (value == GL_CLAMP) value = GL_CLAMP_TO_EDGE;
  FlushStream();
  *field = value;
  if (record->web != 0 && BindRecord(*record)) glTexParameteri(GL_TEXTURE_2D, name, value);
}

// 8-bit RGB, RGBA and luminance-alpha images, stored packed tight whatever the caller's row
// alignment. Levels past the first keep a texture usable only with a mipmap filter.
void LayerTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                     GLsizei height, GLint, GLenum format, GLenum type, const GLvoid* pixels) {
  TextureRecord* record = TextureRecordOf(State.texture);
  const int bytes = BytesPerTexel(format);
  if (target != GL_TEXTURE_2D || record == nullptr || level < 0 || level >= LevelCapacity ||
      bytes == 0 || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0 ||
      record->external != nullptr)
    return;
  if ((internalFormat == 3   ? static_cast<GLint>(GL_RGB)
       : internalFormat == 4 ? static_cast<GLint>(GL_RGBA)
                             : internalFormat) != static_cast<GLint>(format))
    return;
  FlushStream();
  if (level == 0) FreeLevels(*record);
  if (level > 0 && record->format != format) return;
  record->format = format;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
  std::uint8_t* copy = static_cast<std::uint8_t*>(std::malloc(rowBytes * height));
  if (copy == nullptr) return;
  std::free(record->levels[level]);
  const std::size_t stride = (rowBytes + UnpackAlignment - 1) / UnpackAlignment * UnpackAlignment;
  const std::uint8_t* source = static_cast<const std::uint8_t*>(pixels);
  for (int row = 0; row < height; ++row)
    if (source != nullptr)
      std::memcpy(copy + row * rowBytes, source + row * stride, rowBytes);
    else
      std::memset(copy + row * rowBytes, 0, rowBytes);
  record->levels[level] = copy;
  record->width[level] = width;
  record->height[level] = height;
  if (BindRecord(*record)) UploadLevel(*record, level);
}

namespace {

bool IsPowerOfTwo(GLint n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// The image and its chain of halved levels, each texel the mean of the 2 x 2 above it, as
// GLU builds them. Only power-of-two sides of 8-bit RGB or RGBA are taken, which is all that
// WebGL 1 can mipmap; anything else returns GLU's error for a bad value.
GLint LayerBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format,
                          GLenum type, const void* pixels) {
  const GLint internal = components == 3   ? static_cast<GLint>(GL_RGB)
                         : components == 4 ? static_cast<GLint>(GL_RGBA)
                                           : components;
  const int bytes = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
  if (internal != static_cast<GLint>(format) || bytes == 0 || type != GL_UNSIGNED_BYTE ||
      !IsPowerOfTwo(width) || !IsPowerOfTwo(height) || pixels == nullptr ||
      TextureRecordOf(State.texture) == nullptr)
    return GLU_INVALID_VALUE;
  LayerTexImage2D(target, 0, internal, width, height, 0, format, type, pixels);
  const TextureRecord& record = *TextureRecordOf(State.texture);
  // The halved levels are made from the tight copy of the level above.
  const GLint alignment = UnpackAlignment;
  UnpackAlignment = 1;
  for (int level = 1; level < LevelCapacity && (width > 1 || height > 1); ++level) {
    const std::uint8_t* source = record.levels[level - 1];
    if (source == nullptr) break;
    const int sourceStride = width * bytes;
    const int halfWidth = width > 1 ? width / 2 : 1;
    const int halfHeight = height > 1 ? height / 2 : 1;
    std::uint8_t* halved = static_cast<std::uint8_t*>(
        std::malloc(static_cast<std::size_t>(halfWidth) * halfHeight * bytes));
    if (halved == nullptr) break;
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
    LayerTexImage2D(target, level, internal, width, height, 0, format, type, halved);
    std::free(halved);
  }
  UnpackAlignment = alignment;
  return 0;
}
