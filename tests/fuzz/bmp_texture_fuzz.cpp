// Fuzzes the texture loader with any bytes as the embedded BMP image: the header checks, the
// row copy and the mipmapped texture it builds on a real offscreen GL context.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "assets/texture_loader.h"
#include "shell/demo_window.h"
#include "tests/support/embedded_table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!OpenDemoWindow(64, 64, false, 32)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SearchEntries({{"BMP", "FUZZ", {data, static_cast<std::uint32_t>(size)}}});
  std::uint32_t texture = 0;
  if (LoadResourceTexture("fuzz.bmp", texture)) glDeleteTextures(1, &texture);
  return 0;
}
