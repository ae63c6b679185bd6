// Opens the offscreen demo window before the GL tests run and closes it afterwards.
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "effects/timeline.h"
#include "shell/demo_window.h"

namespace {

// Supplies the GL tests with a live window and with helpers that draw a frame, read pixels back
// and count display list calls. main selects the offscreen driver and registers this environment,
// so the window is open before the first test and closed after the last. The helpers work on
// whichever context is current and need it to be open.
class OffscreenDemoWindow : public testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(OpenDemoWindow(800, 600, false, 32)); }
  void TearDown() override { CloseDemoWindow(false); }
};

int ListCalls;

}  // namespace

// Every glCallList of the demo's code passes here on its way to GL.
extern "C" void __real_glCallList(GLuint list);
// Relies on the linker's --wrap option for glCallList, which sends calls here and binds the
// __real_ name to GL's own function.
extern "C" void __wrap_glCallList(GLuint list) {
  ++ListCalls;
  __real_glCallList(list);
}

// Reading also resets the count, so a test calls this once beforehand to discard earlier calls.
int CountListCalls() {
  const int count = ListCalls;
  ListCalls = 0;
  return count;
}

void RenderFrameAt(std::int32_t elapsedMs) {
  glMatrixMode(GL_MODELVIEW);
  RenderFrame(elapsedMs);
  glFinish();
}

Rgb PixelAt(int x, int y) {
  unsigned char rgb[3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

unsigned MakeCheckerTexture(const Rgb (&texels)[4]) {
  std::uint8_t bytes[12];
  for (int i = 0; i < 4; ++i) {
    bytes[i * 3] = static_cast<std::uint8_t>(texels[i].r);
    bytes[i * 3 + 1] = static_cast<std::uint8_t>(texels[i].g);
    bytes[i * 3 + 2] = static_cast<std::uint8_t>(texels[i].b);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // A row is 2 x 3 = 6 bytes. With an alignment of 4, GL would step 8 bytes per row and read past
  // the 12-byte array.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  // The default minifying filter needs mipmaps, and this texture has only level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return texture;
}

std::vector<std::uint8_t> ReadWindowPixels() {
  std::vector<std::uint8_t> pixels(800 * 600 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool IsWhite(const std::vector<std::uint8_t>& pixels, int x, int y) {
  const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * 800 + x) * 3)];
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

Box WhiteBox(const std::vector<std::uint8_t>& pixels) {
  // The box starts inverted, so the first white pixel sets all four edges.
  Box box;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (IsWhite(pixels, x, y)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
        ++box.count;
      }
  return box;
}

int main(int argc, char** argv) {
  // The tests need no display: SDL's offscreen driver gives a real Mesa context.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of the environment and deletes it.
  testing::AddGlobalTestEnvironment(new OffscreenDemoWindow);
  return RUN_ALL_TESTS();
}
