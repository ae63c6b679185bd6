// Turns the BMP images embedded in the executable into mipmapped GL textures.
#include "assets/texture_loader.h"

bool LoadResourceTexture(const char*, std::uint32_t&) { return false; }

std::uint32_t CreateMipmappedTexture(std::uint16_t, std::uint16_t, std::uint16_t,
                                     const std::uint8_t*) {
  return 0;
}

void SwapRedBlue(std::uint8_t*, std::uint32_t) {}
