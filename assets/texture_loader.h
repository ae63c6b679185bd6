// Mipmapped textures made from the BMP images embedded in the executable.
#pragma once

#include <cstdint>

bool LoadResourceTexture(const char* fileName, std::uint32_t& texture);
std::uint32_t CreateMipmappedTexture(std::uint16_t width, std::uint16_t height,
                                     std::uint16_t format, const std::uint8_t* pixels);
void SwapRedBlue(std::uint8_t* pixels, std::uint32_t count);
