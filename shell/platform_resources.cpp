// The resources embedded into the executable by the build, found by type and name.
#include "shell/platform.h"

ResourceRef FindDemoResource(const char*, const char*) { return 0; }

const std::uint8_t* LoadDemoResource(ResourceRef, std::uint32_t& size) {
  size = 0;
  return nullptr;
}
