// The textures made from embedded BMP images, on a real GL context: the shipped pictures,
// the conversion of the pixels, the resource names, the refused images and the missing one.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "assets/demo_assets.h"
#include "assets/texture_loader.h"
#include "geometry/blob_morph.h"
#include "assets/cube_list.h"
#include "geometry/sphere_mesh.h"
#include "tests/support/embedded_table.h"
#include "tests/support/gl_context.h"

namespace {

// Writes the low `size` bytes of the value, lowest first, as BMP headers store them: 65536 in 4
// bytes becomes 00 00 01 00. Nothing checks the range, so at + size must lie within the vector.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// A bottom-up 24-bit BMP file image whose pixel (x, y) is stored as blue 10 + x,
// green 20 + y, red 30 + x + y; each row is filled to 4 bytes with 0xEE, and `colours`
// entries of 0xCC stand between the header and the rows.
std::vector<std::uint8_t> MakeBmp(int width, int height, int colours = 0) {
  // Rounds the row up to a multiple of 4: width 1 gives 3 bytes, stored as 4; width 2 gives 6,
  // stored as 8; width 4 gives 12 and needs no filler.
  const int rowBytes = (3 * width + 3) / 4 * 4;
  // The two headers take 14 + 40 = 54 bytes and each colour entry 4 more, so three colours put the
  // rows at 66.
  const int pixelsOffset = 54 + 4 * colours;
  // The fill value stays only in the row filler; headers, colour table and pixels are all written
  // over it below.
  std::vector<std::uint8_t> bytes(pixelsOffset + rowBytes * height, 0xEE);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  Put(bytes, 6, 0, 4);
  Put(bytes, 10, static_cast<std::uint32_t>(pixelsOffset), 4);
  Put(bytes, 14, 40, 4);
  Put(bytes, 18, static_cast<std::uint32_t>(width), 4);
  Put(bytes, 22, static_cast<std::uint32_t>(height), 4);
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, 24, 2);
  Put(bytes, 30, 0, 4);
  Put(bytes, 34, static_cast<std::uint32_t>(rowBytes * height), 4);
  Put(bytes, 38, 0, 4);
  Put(bytes, 42, 0, 4);
  Put(bytes, 46, static_cast<std::uint32_t>(colours), 4);
  Put(bytes, 50, 0, 4);
  std::memset(bytes.data() + 54, 0xCC, 4 * static_cast<std::size_t>(colours));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Row y = 0 comes first in the file, and a positive height makes that the bottom row of the
      // picture.
      std::uint8_t* pixel = &bytes[static_cast<std::size_t>(pixelsOffset + y * rowBytes + 3 * x)];
      pixel[0] = static_cast<std::uint8_t>(10 + x);
      pixel[1] = static_cast<std::uint8_t>(20 + y);
      pixel[2] = static_cast<std::uint8_t>(30 + x + y);
    }
  }
  return bytes;
}

// The entry points into the vector's storage and records its size now, so the vector must outlive
// the search and must not be resized after this call.
EmbeddedEntry Resource(const char* type, const char* name, const std::vector<std::uint8_t>& bytes) {
  return {type, name, {bytes.data(), static_cast<std::uint32_t>(bytes.size())}};
}

GLint Bound() {
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

// What one load did: its result and the message boxes it showed, as "caption: text" lines.
struct Load {
  bool ok;
  std::string boxes;
};

// Relies on the message boxes being written to stderr. The load runs to its end before the capture
// is collected, and collecting it also ends the capture, so calls cannot be nested.
Load LoadCapturingBoxes(const char* fileName, std::uint32_t& texture) {
  testing::internal::CaptureStderr();
  const bool ok = LoadResourceTexture(fileName, texture);
  return {ok, testing::internal::GetCapturedStderr()};
}

// Searches a table of the test's own in place of the embedded images, and leaves GL's
// texture binding as it found it.
class TextureLoader : public testing::Test {
 protected:
  void SetUp() override { binding = Bound(); }
  // Runs even when an ASSERT ends a test early, so a test's own table does not stay in place for
  // the tests that follow.
  void TearDown() override {
    SearchEntries();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
  }
  void Search(const std::vector<EmbeddedEntry>& table) { SearchEntries(table); }
  GLint binding = 0;
};

}  // namespace

TEST_F(TextureLoader, ShippedPicturesBecomeFilteredTexturesWithFullMipmapChains) {
  EXPECT_NE(Assets.colorsTexture, 0u);
  EXPECT_NE(Assets.blueTexture, 0u);
  EXPECT_NE(Assets.colorsTexture, Assets.blueTexture);
  struct Case {
    const char* fileName;
    // A chain down to 1 x 1 has log2(side) + 1 levels: 64, 32, 16, 8, 4, 2, 1 makes 7, and 32
    // makes 6.
    int side, levels;
  } cases[] = {{"Colors.bmp", 64, 7}, {"Blue.bmp", 32, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    std::uint32_t texture = 0;
    const Load load = LoadCapturingBoxes(c.fileName, texture);
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.boxes, "");
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(Bound(), static_cast<GLint>(texture));
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    // Goes one level past the chain on purpose: for side 64, level 6 is 64 >> 6 = 1 and level 7
    // must report 0. Starting the sizes at -1 keeps a query that writes nothing from passing as
    // that 0.
    for (int level = 0; level <= c.levels; ++level) {
      GLint width = -1, height = -1;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
      const int side = level < c.levels ? c.side >> level : 0;  // no level past 1 x 1
      EXPECT_EQ(width, side) << "level " << level;
      EXPECT_EQ(height, side) << "level " << level;
    }
    glDeleteTextures(1, &texture);
  }
}

// Pixel (0, 0) of every image is stored as 10, 20, 30 and must reach GL as 30, 20, 10; the
// bottom row becomes texture row 0, filler bytes and colour tables are stepped over. GL's
// unpacking is set to its default 4-byte rows, which would misread the tight rows.
TEST_F(TextureLoader, HandsGlRgbRowsAndLeavesTheResourceAsItWas) {
  GLint ambient = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &ambient);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  struct Case {
    // Rows with 2 filler bytes, with 1 and with none, then a colour table that moves the rows on
    // by 12 bytes.
    int width, height, colours;
  } cases[] = {{2, 2, 0}, {1, 4, 0}, {4, 2, 0}, {2, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", colours " << c.colours);
    const std::vector<std::uint8_t> image = MakeBmp(c.width, c.height, c.colours);
    const std::vector<std::uint8_t> original = image;
    Search({Resource("BMP", "TINY", image)});
    std::uint32_t texture = 0;
    ASSERT_TRUE(LoadCapturingBoxes("Tiny.bmp", texture).ok);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(3 * c.width * c.height));
    // Makes GL write the rows without padding. At an alignment of 4 the 2 x 2 picture would take 8
    // + 6 = 14 bytes and overrun the 12 held by texels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // The stored order turned round: pixel (1, 1) lies in the file as 11, 21, 32 and is
        // expected as 32, 21, 11.
        expected.insert(expected.end(),
                        {static_cast<std::uint8_t>(30 + x + y), static_cast<std::uint8_t>(20 + y),
                         static_cast<std::uint8_t>(10 + x)});
      }
    }
    EXPECT_EQ(texels, expected);
    // Swapping red and blue inside the resource itself would show here.
    EXPECT_EQ(image, original);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    glDeleteTextures(1, &texture);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, ambient);
}

TEST_F(TextureLoader, FindsTheResourceByTheNameBeforeTheFirstDotInAnyCase) {
  const std::vector<std::uint8_t> image = MakeBmp(2, 2);
  Search({Resource("BMP", "COLORS", image), Resource("BMP", "PLAIN", image),
          Resource("WAV", "SOUND", image)});
  const std::string longName(300, 'x');
  // The caption and its separator take 13 characters, and the text after them is cut at 255. Its
  // fixed words use 29 of those, so 226 of the 300 x's remain.
  const std::string longText =
      ("BMP Texture: File not found in resource - " + longName).substr(0, 13 + 255) + "\n";
  // "Col.ors.bmp" is looked up as "Col" and ".bmp" as an empty name, so neither is found.
  // "Sound.bmp" matches an entry by name, but that entry's type is WAV. The box quotes the file
  // name as passed, not the name looked up.
  struct Case {
    const char* fileName;
    bool found;
    std::string boxes;
  } cases[] = {
      {"Colors.bmp", true, ""},
      {"colors.BMP", true, ""},
      {"Plain", true, ""},
      {"Colors.tar.bmp", true, ""},
      {"Col.ors.bmp", false, "BMP Texture: File not found in resource - Col.ors.bmp\n"},
      {".bmp", false, "BMP Texture: File not found in resource - .bmp\n"},
      {"Blue.bmp", false, "BMP Texture: File not found in resource - Blue.bmp\n"},
      {"Sound.bmp", false, "BMP Texture: File not found in resource - Sound.bmp\n"},
      {longName.c_str(), false, longText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    // An arbitrary marker: a failed load must leave the caller's variable untouched, not set it to
    // zero.
    std::uint32_t texture = 77;
    const Load load = LoadCapturingBoxes(c.fileName, texture);
    EXPECT_EQ(load.ok, c.found);
    EXPECT_EQ(load.boxes, c.boxes);
    if (c.found) {
      EXPECT_NE(texture, 77u);
      glDeleteTextures(1, &texture);
    } else {
      EXPECT_EQ(texture, 77u);
    }
  }
}

// Images the loader cannot read whole and right: each is refused with the read-failure box
// before anything reaches GL, however its header would have it read.
TEST_F(TextureLoader, RefusesImagesItCannotReadWhole) {
  using Bytes = std::vector<std::uint8_t>;
  // Each spoiler changes a fresh 2 x 2 image of 54 + 2 * 8 = 70 bytes. One colour entry would push
  // the end of the rows to 74, past the data. With 2^30 entries the table's size is 2^32 bytes,
  // which wraps to 0 in 32-bit arithmetic and would seem to fit.
  struct Case {
    const char* what;
    void (*spoil)(Bytes&);
  } cases[] = {
      {"one byte short", [](Bytes& b) { b.pop_back(); }},
      {"shorter than the headers", [](Bytes& b) { b.resize(53); }},
      {"empty", [](Bytes& b) { b.clear(); }},
      {"signature MB",
       [](Bytes& b) {
         b[0] = 'M';
         b[1] = 'B';
       }},
      {"8 bits per pixel", [](Bytes& b) { Put(b, 28, 8, 2); }},
      {"32 bits per pixel", [](Bytes& b) { Put(b, 28, 32, 2); }},
      {"run-length compressed", [](Bytes& b) { Put(b, 30, 1, 4); }},
      {"bit-field compressed", [](Bytes& b) { Put(b, 30, 3, 4); }},
      {"zero width", [](Bytes& b) { Put(b, 18, 0, 4); }},
      {"negative width", [](Bytes& b) { Put(b, 18, static_cast<std::uint32_t>(-2), 4); }},
      {"zero height", [](Bytes& b) { Put(b, 22, 0, 4); }},
      {"top-down rows", [](Bytes& b) { Put(b, 22, static_cast<std::uint32_t>(-2), 4); }},
      {"width beyond 16 bits",
       [](Bytes& b) {
         // The data is extended to the full 196608-byte row, so the width is the reason for
         // refusal and not a short file. The low 16 bits of 65536 are zero.
         Put(b, 18, 65536, 4);
         Put(b, 22, 1, 4);
         b.resize(54 + 3 * 65536);
       }},
      {"height beyond 16 bits",
       [](Bytes& b) {
         // One pixel takes a 4-byte row, so 65536 rows need 4 * 65536 bytes, and again the image
         // is long enough for its header.
         Put(b, 18, 1, 4);
         Put(b, 22, 65536, 4);
         b.resize(54 + 4 * 65536);
       }},
      {"colour table past the end", [](Bytes& b) { Put(b, 46, 1, 4); }},
      {"colour table of 2^30 entries", [](Bytes& b) { Put(b, 46, 0x40000000, 4); }},
      {"rows without their filler", [](Bytes& b) { b.resize(54 + 2 * 6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes image = MakeBmp(2, 2);
    // Spoiled before Resource is called, since a resize can move the bytes and changes the size
    // the entry records.
    c.spoil(image);
    Search({Resource("BMP", "BAD", image)});
    // A known texture is bound first, so the last check shows that a refused image leaves the
    // binding alone.
    glBindTexture(GL_TEXTURE_2D, Assets.blueTexture);
    std::uint32_t texture = 77;
    const Load load = LoadCapturingBoxes("Bad.bmp", texture);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.boxes, "BMP Unit: Unable to read from resource - Bad.bmp\n");
    EXPECT_EQ(texture, 77u);
    EXPECT_EQ(Bound(), static_cast<GLint>(Assets.blueTexture));
  }
}

// Without the coloured picture the start-up build reports it once and goes on.
TEST_F(TextureLoader, BuildGoesOnWhenColorsIsMissing) {
  std::vector<EmbeddedEntry> withoutColors;
  for (const EmbeddedEntry& entry : ShippedEntries()) {
    if (std::strcmp(entry.name, "COLORS") != 0) withoutColors.push_back(entry);
  }
  // Exactly one entry must have gone; if none were named COLORS, the build would find the picture
  // and the test would not reach the missing case.
  ASSERT_EQ(withoutColors.size(), ShippedEntries().size() - 1);
  Search(withoutColors);
  // These names are shared with the other tests, so they are kept here and put back at the end.
  const std::uint32_t colors = Assets.colorsTexture, blue = Assets.blueTexture,
                      cubeList = Assets.cubeList;
  // Zeroed so that a non-zero name afterwards can only come from BuildAssets, and so that the
  // missing picture must leave its name at 0.
  Assets.colorsTexture = 0;
  Assets.blueTexture = 0;
  Assets.cubeList = 0;
  // The mesh and its rest copy start with different bytes, so the memcmp below passes only if the
  // build fills both alike.
  std::memset(&Blob.mesh, 0, sizeof Blob.mesh);
  std::memset(&Blob.rest, 0xAB, sizeof Blob.rest);
  testing::internal::CaptureStderr();
  BuildAssets();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "BMP Texture: File not found in resource - Colors.bmp\n");
  EXPECT_EQ(Assets.colorsTexture, 0u);
  EXPECT_NE(Assets.blueTexture, 0u);
  EXPECT_TRUE(glIsTexture(Assets.blueTexture));
  EXPECT_NE(Blob.mesh.vertices[0].y, 0.0f);  // the sphere was built again
  EXPECT_EQ(std::memcmp(&Blob.rest, &Blob.mesh, sizeof Blob.mesh), 0);
  EXPECT_TRUE(glIsList(Assets.cubeList));
  // Frees what this build made before the saved names overwrite the only record of it. Blob is not
  // put back: it keeps the rebuilt sphere.
  glDeleteTextures(1, &Assets.blueTexture);
  glDeleteLists(Assets.cubeList, 1);
  Assets.colorsTexture = colors;
  Assets.blueTexture = blue;
  Assets.cubeList = cubeList;
}
