// The seam's embedded files, the same for every backend: the two pictures, found by type and
// by a name compared without regard to case. They are not stored but made on the first
// look-up, by the generator that made resources/*.bmp, byte for byte the same files.
#include <strings.h>

#include "platform/platform.h"
#include "resources/make_images.h"

namespace {

std::uint8_t ColorsImage[make_images::BmpFileSize(make_images::ColorsSide)];
std::uint8_t BlueImage[make_images::BmpFileSize(make_images::BlueSide)];
bool ImagesMade;

struct EmbeddedEntry {
  const char* type;
  const char* name;
  EmbeddedFile file;
};

const EmbeddedEntry Entries[] = {
    {"BMP", "COLORS", {ColorsImage, sizeof ColorsImage}},
    {"BMP", "BLUE", {BlueImage, sizeof BlueImage}},
};

}  // namespace

const EmbeddedFile* FindEmbeddedFile(const char* name, const char* type) {
  if (!ImagesMade) {
    make_images::WriteColorsImage(ColorsImage);
    make_images::WriteBlueImage(BlueImage);
    ImagesMade = true;
  }
  for (const EmbeddedEntry& entry : Entries) {
    if (strcasecmp(entry.type, type) == 0 && strcasecmp(entry.name, name) == 0) return &entry.file;
  }
  return nullptr;
}
