// Turns the BMP images embedded in the executable into mipmapped GL textures.
#include "assets/texture_loader.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// The info header that follows the 14-byte file header, field for field.
struct BmpInfoHeader {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
static_assert(sizeof(BmpInfoHeader) == 40);

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t ColourTableOffset = FileHeaderSize + sizeof(BmpInfoHeader);

// A stored row of 3-byte pixels is filled up to a multiple of 4 bytes.
std::uint64_t BmpRowBytes(std::uint64_t width) { return (3 * width + 3) / 4 * 4; }

// The first pixel row of a BMP file image of `size` bytes, with its info header copied out;
// nullptr unless it is an uncompressed 24-bit picture whose sides are positive and fit 16
// bits, and whose colour table and padded rows all lie within those bytes.
const std::uint8_t* FindBmpPixels(const std::uint8_t* image, std::uint32_t size,
                                  BmpInfoHeader& header) {
  if (image == nullptr || size < ColourTableOffset) return nullptr;
  if (image[0] != 'B' || image[1] != 'M') return nullptr;
  std::memcpy(&header, image + FileHeaderSize, sizeof header);
  if (header.biBitCount != 24 || header.biCompression != 0) return nullptr;
  if (header.biWidth <= 0 || header.biWidth > 0xFFFF) return nullptr;
  if (header.biHeight <= 0 || header.biHeight > 0xFFFF) return nullptr;
  const std::uint64_t pixelsOffset = ColourTableOffset + 4 * std::uint64_t{header.biClrUsed};
  const std::uint64_t rowsSize = BmpRowBytes(static_cast<std::uint64_t>(header.biWidth)) *
                                 static_cast<std::uint64_t>(header.biHeight);
  if (pixelsOffset + rowsSize > size) return nullptr;
  return image + pixelsOffset;
}

// The characters before the first "." (all of them when there is none), cut to fit.
void DeriveResourceName(const char* fileName, char (&name)[256]) {
  std::size_t length = 0;
  while (fileName[length] != '\0' && fileName[length] != '.' && length + 1 < sizeof name) {
    name[length] = fileName[length];
    ++length;
  }
  name[length] = '\0';
}

// The box names the file as it was passed; its text is cut after 255 characters. (Joined by
// hand: a formatting printf is several times the size of the rest of the loader.)
void ShowFailure(const char* reason, const char* fileName, const char* caption) {
  char text[256];
  std::size_t length = 0;
  const char* parts[] = {reason, fileName};
  for (const char* part : parts)
    for (; *part != '\0' && length + 1 < sizeof text; ++part) text[length++] = *part;
  text[length] = '\0';
  ShowErrorBox(caption, text, false);
}

void ShowReadFailure(const char* fileName) {
  ShowFailure("Unable to read from resource - ", fileName, "BMP Unit");
}

}  // namespace

bool LoadResourceTexture(const char* fileName, std::uint32_t& texture) {
  char resourceName[256];
  DeriveResourceName(fileName, resourceName);
  const EmbeddedFile* file = FindEmbeddedFile(resourceName, "BMP");
  if (file == nullptr) {
    ShowFailure("File not found in resource - ", fileName, "BMP Texture");
    return false;
  }
  BmpInfoHeader header;
  const std::uint8_t* rows = FindBmpPixels(file->bytes, file->size, header);
  if (rows == nullptr) {
    ShowReadFailure(fileName);
    return false;
  }
  const std::size_t width = static_cast<std::size_t>(header.biWidth);
  const std::size_t height = static_cast<std::size_t>(header.biHeight);
  // GL takes the rows packed tight, first row first; the stored rows may carry filler.
  // GLU reads a pixel past the last row when it scales only the height to a power of two,
  // so a spare row, zeroed, follows the picture.
  std::uint8_t* buffer = static_cast<std::uint8_t*>(std::calloc(height + 1, width * 3));
  if (buffer == nullptr) {
    ShowReadFailure(fileName);
    return false;
  }
  for (std::size_t row = 0; row < height; ++row) {
    std::memcpy(buffer + row * width * 3, rows + row * BmpRowBytes(width), width * 3);
  }
  SwapRedBlue(buffer, static_cast<std::uint32_t>(width * height));
  texture = CreateMipmappedTexture(static_cast<std::uint16_t>(width),
                                   static_cast<std::uint16_t>(height), GL_RGB, buffer);
  std::free(buffer);
  return true;
}

std::uint32_t CreateMipmappedTexture(std::uint16_t width, std::uint16_t height,
                                     std::uint16_t format, const std::uint8_t* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Minification samples the base level only, although the whole chain is built.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // The rows come packed tight, not at GL's default 4-byte row alignment.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == GL_RGBA) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  } else {
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  return name;
}

void SwapRedBlue(std::uint8_t* pixels, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t red = pixels[3 * std::size_t{i} + 2];
    pixels[3 * std::size_t{i} + 2] = pixels[3 * std::size_t{i}];
    pixels[3 * std::size_t{i}] = red;
  }
}
