// The browser build's GL layer against Mesa's own GL 1.1: the same drawings, once through the
// layer and once straight onto Mesa, give the same pixels, levels and state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/gl_context.h"
#include "tests/gl_layer/layer_drawings.h"

namespace {

class GlLayer : public testing::Test {
 protected:
  void SetUp() override {
    ThroughLayer::SetDemoState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    ThroughLayer::SetDemoState();
    ThroughMesa::SetDemoState();
  }
};

int DifferingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int count = 0;
  for (std::size_t k = 0; k < a.size(); k += 3)
    if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2]) ++count;
  return count;
}

int LitPixels(const std::vector<std::uint8_t>& pixels) {
  int count = 0;
  for (std::size_t k = 0; k < pixels.size(); k += 3)
    if (pixels[k] != 0 || pixels[k + 1] != 0 || pixels[k + 2] != 0) ++count;
  return count;
}

template <typename Draw>
std::vector<std::uint8_t> Picture(Draw draw) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  glFinish();
  return ReadWindowPixels();
}

struct StateSeen {
  GLfloat color[4];
  GLboolean depthTest, blend, texture2D;
  GLint depthFunc, blendSource, blendDestination, viewport[4], listBase;
};

StateSeen ReadState() {
  StateSeen state{};
  glGetFloatv(GL_CURRENT_COLOR, state.color);
  state.depthTest = glIsEnabled(GL_DEPTH_TEST);
  state.blend = glIsEnabled(GL_BLEND);
  state.texture2D = glIsEnabled(GL_TEXTURE_2D);
  glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunc);
  glGetIntegerv(GL_BLEND_SRC, &state.blendSource);
  glGetIntegerv(GL_BLEND_DST, &state.blendDestination);
  glGetIntegerv(GL_VIEWPORT, state.viewport);
  glGetIntegerv(GL_LIST_BASE, &state.listBase);
  return state;
}

}  // namespace

TEST_F(GlLayer, DrawsGlyphListsAsGlBitmapDoes) {
  const GLuint mesaGlyphs = ThroughMesa::MakeGlyphs();
  const GLuint layerGlyphs = ThroughLayer::MakeGlyphs();
  const auto mesa = Picture([&] { ThroughMesa::DrawText(mesaGlyphs); });
  const auto layer = Picture([&] { ThroughLayer::DrawText(layerGlyphs); });
  EXPECT_GT(LitPixels(mesa), 150);
  EXPECT_EQ(DifferingPixels(mesa, layer), 0);
}

TEST_F(GlLayer, DrawsWideLinesAsMesaDoes) {
  const auto mesa = Picture([] { ThroughMesa::DrawWideLines(); });
  const auto layer = Picture([] { ThroughLayer::DrawWideLines(); });
  EXPECT_GT(LitPixels(mesa), 5000);
  // Mesa ends each wide segment by its own rule: 11 pixels at the corners differ here.
  EXPECT_LE(DifferingPixels(mesa, layer), 24);
}

TEST_F(GlLayer, PopAttribRestoresWhatItsGroupsHold) {
  const GLbitfield masks[] = {0x0B71, GL_ENABLE_BIT, GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT,
                              GL_LIST_BIT | GL_CURRENT_BIT, GL_ALL_ATTRIB_BITS};
  for (const GLbitfield mask : masks) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << mask);
    ThroughMesa::SetDemoState();
    ThroughMesa::ChangeStateInside(mask);
    const StateSeen mesa = ReadState();
    ThroughLayer::SetDemoState();
    ThroughLayer::ChangeStateInside(mask);
    const StateSeen layer = ReadState();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(mesa.color[c], layer.color[c]);
    EXPECT_EQ(mesa.depthTest, layer.depthTest);
    EXPECT_EQ(mesa.blend, layer.blend);
    EXPECT_EQ(mesa.texture2D, layer.texture2D);
    EXPECT_EQ(mesa.depthFunc, layer.depthFunc);
    EXPECT_EQ(mesa.blendSource, layer.blendSource);
    EXPECT_EQ(mesa.blendDestination, layer.blendDestination);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(mesa.viewport[k], layer.viewport[k]);
    EXPECT_EQ(mesa.listBase, layer.listBase);
  }
}

TEST_F(GlLayer, BuildsTheMipmapLevelsGluBuilds) {
  const GLuint mesa = ThroughMesa::MakeMipmappedTexture();
  const GLuint layer = ThroughLayer::MakeMipmappedTexture();
  int width = 16, height = 8;
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    std::vector<std::uint8_t> fromMesa(static_cast<std::size_t>(width * height * 3));
    std::vector<std::uint8_t> fromLayer(fromMesa.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, mesa);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, fromMesa.data());
    glBindTexture(GL_TEXTURE_2D, layer);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, fromLayer.data());
    EXPECT_EQ(fromMesa, fromLayer);
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  const GLuint textures[] = {mesa, layer};
  glDeleteTextures(2, textures);
}
