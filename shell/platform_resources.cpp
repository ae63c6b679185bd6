// The resources embedded into the executable by the build, found by type and by a name
// compared without regard to case; a found resource yields its whole file image.
#include "shell/platform_resources.h"

#include <strings.h>

#include "shell/platform.h"

const EmbeddedResource* SearchedResources = EmbeddedResources;
unsigned SearchedResourceCount = EmbeddedResourceCount;

// A found resource is referred to by its table entry.
ResourceRef FindDemoResource(const char* name, const char* type) {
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
