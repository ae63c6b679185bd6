// The layer's textures: its own names over WebGL's, each image kept on the CPU so that a lost
// context can be given all of them again, and the rule of GL 1.1 that a texture without a
// complete image draws untextured.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

TextureRecord Textures[TextureCapacity];

namespace {

void ApplyParameters(const TextureRecord& record) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, record.minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, record.magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, record.wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, record.wrapT);
}

bool IsMipmapFilter(GLint filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

}  // namespace

int BytesPerTexel(GLenum format) {
  return format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_LUMINANCE_ALPHA ? 2 : 0;
}

TextureRecord* TextureRecordOf(GLuint name) {
  return name != 0 && name < TextureCapacity && Textures[name].named ? &Textures[name] : nullptr;
}

const std::uint8_t* LevelPixels(const TextureRecord& record, int level) {
  return level == 0 && record.external != nullptr ? record.external : record.levels[level];
}

void UploadLevel(const TextureRecord& record, int level) {
  glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(record.format), record.width[level],
               record.height[level], 0, record.format, GL_UNSIGNED_BYTE,
               LevelPixels(record, level));
}

// The record's WebGL texture bound for a change, made first where there is none yet.
bool BindRecord(TextureRecord& record) {
  if (DeviceLost()) return false;
  if (record.web == 0) {
    glGenTextures(1, &record.web);
    BindForUpload(record.web);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ApplyParameters(record);
    return true;
  }
  BindForUpload(record.web);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return true;
}

void FreeLevels(TextureRecord& record) {
  for (std::uint8_t*& level : record.levels) {
    std::free(level);
    level = nullptr;
  }
  for (int k = 0; k < LevelCapacity; ++k) record.width[k] = record.height[k] = 0;
  record.external = nullptr;
}

GLuint NewName() {
  for (GLuint name = 1; name < TextureCapacity; ++name)
    if (!Textures[name].named) {
      TextureRecord& record = Textures[name];
      record = {};
      record.named = true;
      // GL's defaults: the minification filter wants mipmaps, the wrap repeats.
      record.minFilter = GL_NEAREST_MIPMAP_LINEAR;
      record.magFilter = GL_LINEAR;
      record.wrapS = record.wrapT = GL_REPEAT;
      return name;
    }
  return 0;
}

// Complete as GL 1.1 has it: a base image, and with a mipmap filter every level down to 1 x 1.
bool TextureHasImage(GLuint layerName) {
  const TextureRecord* record = TextureRecordOf(layerName);
  if (record == nullptr || LevelPixels(*record, 0) == nullptr) return false;
  if (!IsMipmapFilter(record->minFilter)) return true;
  for (int level = 1; level < LevelCapacity; ++level) {
    if (record->levels[level] == nullptr) return false;
    if (record->width[level] == 1 && record->height[level] == 1) return true;
  }
  return false;
}

GLuint WebTextureOf(GLuint layerName) {
  const TextureRecord* record = TextureRecordOf(layerName);
  return record != nullptr ? record->web : 0;
}

void RemakeTextures() {
  for (TextureRecord& record : Textures) {
    record.web = 0;
    if (!record.named || LevelPixels(record, 0) == nullptr || !BindRecord(record)) continue;
    for (int level = 0; level < LevelCapacity && LevelPixels(record, level) != nullptr; ++level)
      UploadLevel(record, level);
  }
}

GLuint MakeOwnTexture(int width, int height, GLenum format, const std::uint8_t* pixels) {
  const GLuint name = NewName();
  TextureRecord* record = TextureRecordOf(name);
  if (record == nullptr) return 0;
  record->format = format;
  record->width[0] = width;
  record->height[0] = height;
  record->external = pixels;
  record->minFilter = record->magFilter = GL_NEAREST;
  record->wrapS = record->wrapT = GL_CLAMP_TO_EDGE;
  if (BindRecord(*record)) UploadLevel(*record, 0);
  return name;
}

}  // namespace gl_layer
