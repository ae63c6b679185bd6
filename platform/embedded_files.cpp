// The files the demo carries, found by type and by a name compared without regard to case.
// The two pictures are not stored but made on the first look-up, by the generator that made
// resources/*.bmp, byte for byte the same files.
#include "platform/embedded_files.h"

#include <strings.h>

#include "resources/make_images.h"

namespace {

std::uint8_t ColorsImage[make_images::BmpFileSize(make_images::ColorsSide)];
std::uint8_t BlueImage[make_images::BmpFileSize(make_images::BlueSide)];
bool ImagesMade;

}  // namespace

const EmbeddedEntry EmbeddedEntries[] = {
    {"BMP", "COLORS", {ColorsImage, sizeof ColorsImage}},
    {"BMP", "BLUE", {BlueImage, sizeof BlueImage}},
};
const unsigned EmbeddedEntryCount = sizeof EmbeddedEntries / sizeof EmbeddedEntries[0];

const EmbeddedEntry* SearchedEntries = EmbeddedEntries;
unsigned SearchedEntryCount = EmbeddedEntryCount;

const EmbeddedFile* FindEmbeddedFile(const char* name, const char* type) {
  if (!ImagesMade) {
    make_images::WriteColorsImage(ColorsImage);
    make_images::WriteBlueImage(BlueImage);
    ImagesMade = true;
  }
  for (unsigned k = 0; k < SearchedEntryCount; ++k) {
    const EmbeddedEntry& entry = SearchedEntries[k];
    if (strcasecmp(entry.type, type) == 0 && strcasecmp(entry.name, name) == 0) return &entry.file;
  }
  return nullptr;
}
