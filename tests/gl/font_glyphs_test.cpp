// The seam's font operations: the face fontconfig finds, and glyph lists that come out the
// same whatever the caller's pixel-store state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/demo_assets.h"
#include "assets/screen_text.h"
#include "platform/platform.h"
#include "tests/support/gl_context.h"

namespace {

// Draws through whatever lists Assets.fontBase names at the time, so two calls with different
// lists give buffers that can be compared byte for byte.
std::vector<std::uint8_t> LineAlone() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PrintText(20, 300, "A 64K Demo by Quillon {}@_|");
  glFinish();
  return ReadWindowPixels();
}

}  // namespace

TEST(FontGlyphs, CompilesTheSameGlyphsUnderAnyUnpackStateAndRestoresIt) {
  const std::vector<std::uint8_t> reference = LineAlone();
  const GLuint lists = glGenLists(96);
  // None of the three values is GL's default, so glyph bitmaps unpacked under them would be
  // misread unless MakeGlyphLists sets its own state, and the queries below show whether it put
  // these back.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
  EXPECT_TRUE(MakeGlyphLists("Arial", 18, 700, 32, 96, lists));
  GLint alignment = 0, lsbFirst = 0, rowLength = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsbFirst);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  EXPECT_EQ(alignment, 8);
  EXPECT_EQ(lsbFirst, GL_TRUE);
  EXPECT_EQ(rowLength, 5);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

  // PrintText is pointed at the new lists for one line only; the old base returns before the new
  // lists are deleted, so no later test draws from freed names.
  const std::uint32_t fontBase = Assets.fontBase;
  Assets.fontBase = lists;
  const std::vector<std::uint8_t> remade = LineAlone();
  Assets.fontBase = fontBase;
  glDeleteLists(lists, 96);
  EXPECT_TRUE(remade == reference);
}

TEST(FontGlyphs, FindsNoFontWhereTheSystemHasNone) {
  // fontconfig reads this file at set-up; an empty configuration knows no fonts at all.
  const std::string config = testing::TempDir() + "empty-fonts.conf";
  FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
  std::fclose(file);
  const char* previous = std::getenv("FONTCONFIG_FILE");
  // Copied because setenv may invalidate the pointer getenv returned. An unset variable also gives
  // an empty copy, so the restore below tests the pointer instead.
  const std::string kept = previous == nullptr ? "" : previous;
  const GLuint lists = glGenLists(96);
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  const bool made = MakeGlyphLists("Arial", 18, 700, 32, 96, lists);
  if (previous == nullptr)
    unsetenv("FONTCONFIG_FILE");
  else
    setenv("FONTCONFIG_FILE", kept.c_str(), 1);
  std::remove(config.c_str());
  EXPECT_FALSE(made);
  // The same call succeeds under the restored configuration, so the failure came from the empty
  // one and did not stick.
  EXPECT_TRUE(MakeGlyphLists("Arial", 18, 700, 32, 96, lists));
  glDeleteLists(lists, 96);
}
