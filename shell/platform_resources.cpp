// The files the demo carries, found by type and by a name compared without regard to case;
// a found file yields its whole file image. The two pictures are not stored but made on the
// first look-up, by the generator that made resources/*.bmp, byte for byte the same.
#include "shell/platform_resources.h"

#include <strings.h>

#include "resources/make_images.h"
#include "shell/platform.h"

namespace {

std::uint8_t ColorsImage[make_images::BmpFileSize(make_images::ColorsSide)];
std::uint8_t BlueImage[make_images::BmpFileSize(make_images::BlueSide)];
bool ImagesMade;

}  // namespace

const EmbeddedResource EmbeddedResources[] = {
    {"BMP", "COLORS", ColorsImage, sizeof ColorsImage},
    {"BMP", "BLUE", BlueImage, sizeof BlueImage},
};
const unsigned EmbeddedResourceCount = sizeof EmbeddedResources / sizeof EmbeddedResources[0];

const EmbeddedResource* SearchedResources = EmbeddedResources;
unsigned SearchedResourceCount = EmbeddedResourceCount;

// A found resource is referred to by its table entry.
ResourceRef FindDemoResource(const char* name, const char* type) {
  if (!ImagesMade) {
    make_images::WriteColorsImage(ColorsImage);
    make_images::WriteBlueImage(BlueImage);
    ImagesMade = true;
  }
  for (unsigned k = 0; k < SearchedResourceCount; ++k) {
    const EmbeddedResource& resource = SearchedResources[k];
    if (strcasecmp(resource.type, type) == 0 && strcasecmp(resource.name, name) == 0) {
      return reinterpret_cast<ResourceRef>(&resource);
    }
  }
  return 0;
}

const std::uint8_t* LoadDemoResource(ResourceRef resource, std::uint32_t& size) {
  if (resource == 0) {
    size = 0;
    return nullptr;
  }
  const EmbeddedResource& found = *reinterpret_cast<const EmbeddedResource*>(resource);
  size = found.size;
  return found.bytes;
}
