// The browser build's GL layer against Mesa's own GL 1.1: the same drawings, once through the
// layer (its shaders, buffers and stream, on Mesa) and once straight onto Mesa's fixed-function
// pipeline, give the same pixels, levels and state.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/gl_layer/layer_drawings.h"
#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace {

// The layer and Mesa's fixed function share the test's one context: each side gets it back
// as it expects it before it draws.
void EnterLayer() {
  static bool started = false;
  if (!started) LayerStart(true);
  started = true;
  LayerResetDevice();
}

void LeaveLayer() {
  LayerFinish();
  glUseProgram(0);
  for (GLuint k = 0; k < 7; ++k) {
    glDisableVertexAttribArray(k);
    glVertexAttribDivisor(k, 0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

class GlLayer : public testing::Test {
 protected:
  void SetUp() override {
    EnterLayer();
    ThroughLayer::SetDemoState();
    LeaveLayer();
    ThroughMesa::SetDemoState();
  }
};

int DifferingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                    int threshold = 0) {
  int count = 0;
  for (std::size_t k = 0; k < a.size(); k += 3)
    for (int c = 0; c < 3; ++c)
      if (a[k + c] - b[k + c] > threshold || b[k + c] - a[k + c] > threshold) {
        ++count;
        break;
      }
  return count;
}

int LitPixels(const std::vector<std::uint8_t>& pixels) {
  int count = 0;
  for (std::size_t k = 0; k < pixels.size(); k += 3)
    if (pixels[k] != 0 || pixels[k + 1] != 0 || pixels[k + 2] != 0) ++count;
  return count;
}

template <typename Draw>
std::vector<std::uint8_t> MesaPicture(Draw draw) {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  glFinish();
  return ReadWindowPixels();
}

template <typename Draw>
std::vector<std::uint8_t> LayerPicture(Draw draw) {
  EnterLayer();
  ThroughLayer::SetDemoState();
  LayerClearColor(0, 0, 0, 0);
  LayerClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  LeaveLayer();
  return ReadWindowPixels();
}

}  // namespace

TEST_F(GlLayer, DrawsGlyphListsAsGlBitmapDoes) {
  const GLuint mesaGlyphs = ThroughMesa::MakeGlyphs();
  EnterLayer();
  const GLuint layerGlyphs = ThroughLayer::MakeGlyphs();
  LeaveLayer();
  const auto mesa = MesaPicture([&] { ThroughMesa::DrawText(mesaGlyphs); });
  const auto layer = LayerPicture([&] { ThroughLayer::DrawText(layerGlyphs); });
  EXPECT_GT(LitPixels(mesa), 150);
  EXPECT_EQ(DifferingPixels(mesa, layer), 0);
}

// Lists that call glyph lists as they are compiled, and blank bitmaps that only move the
// raster position: the text and the raster position Mesa gives.
TEST_F(GlLayer, DrawsListsThatCallGlyphListsAsMesaDoes) {
  const GLuint mesaCalling = ThroughMesa::MakeCallingGlyphs(ThroughMesa::MakeGlyphs());
  EnterLayer();
  const GLuint layerCalling = ThroughLayer::MakeCallingGlyphs(ThroughLayer::MakeGlyphs());
  LeaveLayer();
  GLfloat mesaMoved[2], layerMoved[2];
  const auto mesa = MesaPicture([&] { ThroughMesa::DrawCallingGlyphs(mesaCalling, mesaMoved); });
  const auto layer =
      LayerPicture([&] { ThroughLayer::DrawCallingGlyphs(layerCalling, layerMoved); });
  EXPECT_GT(LitPixels(mesa), 60);
  EXPECT_EQ(DifferingPixels(mesa, layer), 0);
  EXPECT_FLOAT_EQ(mesaMoved[0], layerMoved[0]);
  EXPECT_FLOAT_EQ(mesaMoved[1], layerMoved[1]);
}

// Glyph lists made anew at another size, again and again (a window resized), would fill the
// atlas many times over; the glyphs no list holds give their room back.
TEST_F(GlLayer, GlyphListsMadeAnewManyTimesStillDraw) {
  const GLuint mesaBase = glGenLists(3);
  ThroughMesa::MakeBigGlyphs(mesaBase, 39);
  EnterLayer();
  const GLuint layerBase =
      ThroughLayer::MakeGlyphs() + 3;  // lists of its own, after the small glyphs
  for (int round = 0; round < 40; ++round) {
    ThroughLayer::MakeBigGlyphs(layerBase, round);
    // Drawn now and then between the remakes, as frames are.
    if (round % 7 == 0) ThroughLayer::DrawBigGlyphs(layerBase);
  }
  LeaveLayer();
  const auto mesa = MesaPicture([&] { ThroughMesa::DrawBigGlyphs(mesaBase); });
  const auto layer = LayerPicture([&] { ThroughLayer::DrawBigGlyphs(layerBase); });
  EXPECT_GT(LitPixels(mesa), 30000);
  EXPECT_EQ(DifferingPixels(mesa, layer), 0);
}

TEST_F(GlLayer, DrawsWideLinesAsMesaDoes) {
  const auto mesa = MesaPicture([] { ThroughMesa::DrawWideLines(); });
  const auto layer = LayerPicture([] { ThroughLayer::DrawWideLines(); });
  EXPECT_GT(LitPixels(mesa), 5000);
  // Mesa ends each wide segment by its own rule: 11 pixels at the corners differ here.
  EXPECT_LE(DifferingPixels(mesa, layer), 24);
}

// Lists drawn as instances of one static buffer, immediate strips, wide lines, textures on
// and off, a name without an image, a clear and copies under the scissor and a colour mask,
// all in one stream: the picture Mesa draws. The colours
// differ by a step or two of 255 where the layer rounds them to bytes first (a third of the
// pixels); by more than 8 only at a few edges (9 of 463,000 lit pixels, measured).
TEST_F(GlLayer, DrawsListsStripsAndOutlinesInOneStreamAsMesaDoes) {
  const GLuint mesaTexture = ThroughMesa::MakeTexture();
  const GLuint mesaList = ThroughMesa::MakeBoxList();
  EnterLayer();
  const GLuint layerTexture = ThroughLayer::MakeTexture();
  const GLuint layerList = ThroughLayer::MakeBoxList();
  LeaveLayer();
  const auto mesa = MesaPicture([&] { ThroughMesa::DrawScene(mesaList, mesaTexture); });
  const auto layer = LayerPicture([&] { ThroughLayer::DrawScene(layerList, layerTexture); });
  EXPECT_GT(LitPixels(mesa), 200000);
  const int differing = DifferingPixels(mesa, layer, 8);
  EXPECT_LE(differing, 100) << "of " << LitPixels(mesa) << " lit";
  glDeleteTextures(1, &mesaTexture);
}

// Without instanced drawing (a WebGL 1 without the extension) each call of the box list is
// played into the stream instead: the same picture.
TEST_F(GlLayer, DrawsListsWithoutInstancingAsMesaDoes) {
  const GLuint mesaTexture = ThroughMesa::MakeTexture();
  const GLuint mesaList = ThroughMesa::MakeBoxList();
  EnterLayer();
  LayerContextRestored(false);
  const GLuint layerTexture = ThroughLayer::MakeTexture();
  const GLuint layerList = ThroughLayer::MakeBoxList();
  LeaveLayer();
  const auto mesa = MesaPicture([&] { ThroughMesa::DrawScene(mesaList, mesaTexture); });
  const auto layer = LayerPicture([&] { ThroughLayer::DrawScene(layerList, layerTexture); });
  EnterLayer();
  LayerContextRestored(true);
  LeaveLayer();
  EXPECT_GT(LitPixels(mesa), 200000);
  EXPECT_LE(DifferingPixels(mesa, layer, 8), 100);
  glDeleteTextures(1, &mesaTexture);
}

TEST_F(GlLayer, DrawsClientArraysThroughElementsAsMesaDoes) {
  const GLuint mesaTexture = ThroughMesa::MakeTexture();
  EnterLayer();
  const GLuint layerTexture = ThroughLayer::MakeTexture();
  LeaveLayer();
  const auto mesa = MesaPicture([&] { ThroughMesa::DrawClientArrays(mesaTexture); });
  const auto layer = LayerPicture([&] { ThroughLayer::DrawClientArrays(layerTexture); });
  EXPECT_GT(LitPixels(mesa), 50000);
  EXPECT_LE(DifferingPixels(mesa, layer, 8), 200);
  glDeleteTextures(1, &mesaTexture);
}

TEST_F(GlLayer, PopAttribRestoresWhatItsGroupsHold) {
  const GLbitfield masks[] = {0x0B71,
                              GL_ENABLE_BIT,
                              GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT,
                              GL_SCISSOR_BIT,
                              GL_LIST_BIT | GL_CURRENT_BIT,
                              GL_ALL_ATTRIB_BITS};
  for (const GLbitfield mask : masks) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << mask);
    ThroughMesa::SetDemoState();
    ThroughMesa::ChangeStateInside(mask);
    const StateSeen mesa = ThroughMesa::ReadState();
    ThroughLayer::SetDemoState();
    ThroughLayer::ChangeStateInside(mask);
    const StateSeen layer = ThroughLayer::ReadState();
    // The colour as GL has it: the one before the push where the current group was saved.
    // (Mesa's own reading is no guide here: it gives back a colour set under the push until
    // something has taken the current colour since.)
    const GLfloat changed[4] = {0.25f, 0.5f, 0.75f, 1};
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(layer.color[c], (mask & GL_CURRENT_BIT) ? 1.0f : changed[c]);
    EXPECT_EQ(mesa.depthTest, layer.depthTest);
    EXPECT_EQ(mesa.blend, layer.blend);
    EXPECT_EQ(mesa.texture2D, layer.texture2D);
    EXPECT_EQ(mesa.depthFunc, layer.depthFunc);
    EXPECT_EQ(mesa.blendSource, layer.blendSource);
    EXPECT_EQ(mesa.blendDestination, layer.blendDestination);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(mesa.viewport[k], layer.viewport[k]);
    EXPECT_EQ(mesa.scissorTest, layer.scissorTest);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(mesa.scissor[k], layer.scissor[k]);
    EXPECT_EQ(mesa.listBase, layer.listBase);
    EXPECT_EQ(mesa.texture, layer.texture);
    EXPECT_EQ(mesa.matrixMode, layer.matrixMode);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(mesa.modelview[k], layer.modelview[k]);
  }
}

TEST_F(GlLayer, BuildsTheMipmapLevelsGluBuilds) {
  const GLuint mesa = ThroughMesa::MakeMipmappedTexture();
  EnterLayer();
  const GLuint layer = gl_layer::WebTextureOf(ThroughLayer::MakeMipmappedTexture());
  LeaveLayer();
  ASSERT_NE(layer, 0u);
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
  glDeleteTextures(1, &mesa);
}

// A lost context takes every WebGL object with it; once it is back the layer makes them anew
// from its own copies and draws the same picture as before.
TEST_F(GlLayer, DrawsTheSamePictureAfterTheContextWasLostAndGivenBack) {
  EnterLayer();
  const GLuint texture = ThroughLayer::MakeTexture();
  const GLuint list = ThroughLayer::MakeBoxList();
  const GLuint glyphs = ThroughLayer::MakeGlyphs();
  LeaveLayer();
  const auto draw = [&] {
    ThroughLayer::DrawScene(list, texture);
    ThroughLayer::SetDemoState();
    ThroughLayer::DrawText(glyphs);
  };
  const auto before = LayerPicture(draw);
  EnterLayer();
  LayerContextLost();
  // While it is lost, frames are drawn into nothing; what Mesa still holds is thrown away
  // here as a real loss would.
  ThroughLayer::DrawScene(list, texture);
  LayerEndFrame();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(LitPixels(ReadWindowPixels()), 0);
  LayerContextRestored(true);
  LeaveLayer();
  const auto after = LayerPicture(draw);
  EXPECT_GT(LitPixels(before), 200000);
  EXPECT_EQ(DifferingPixels(before, after), 0);
}
