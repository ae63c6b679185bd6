// The two pictures the demo carries: what the generator makes, the header fields the
// loader relies on, and the looks the tunnel and the scenes are drawn with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "resources/make_images.h"
#include "platform/platform.h"

namespace {

// The file image the demo's resource look-up hands out for a picture of that name.
std::vector<std::uint8_t> Embedded(const char* name) {
  const EmbeddedFile* file = FindEmbeddedFile(name, "BMP");
  if (file == nullptr) return {};
  return {file->bytes, file->bytes + file->size};
}

std::vector<std::uint8_t> Committed(const char* file) {
  std::vector<std::uint8_t> bytes;
  std::FILE* in = std::fopen((std::string(RESOURCES_DIR) + "/" + file).c_str(), "rb");
  if (in == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(in);
  return bytes;
}

std::uint32_t Field(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = value << 8 | bytes[at + k];
  return value;
}

struct Rgb {
  int r, g, b;
};

// The pixels in stored order, bottom row first, turned to red-green-blue.
std::vector<Rgb> Pixels(const std::vector<std::uint8_t>& bytes) {
  std::vector<Rgb> pixels;
  for (std::size_t at = 54; at + 3 <= bytes.size(); at += 3) {
    pixels.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
  }
  return pixels;
}

double Share(const std::vector<Rgb>& pixels, bool (*test)(const Rgb&)) {
  int count = 0;
  for (const Rgb& p : pixels) count += test(p) ? 1 : 0;
  return static_cast<double>(count) / pixels.size();
}

}  // namespace

// The demo carries no pictures: it makes them at start-up, and they must be the very files
// the generator wrote into resources/.
TEST(BmpImages, TheCommittedFilesAreWhatTheGeneratorAndTheDemoMake) {
  const std::vector<std::uint8_t> colors = Committed("colors.bmp");
  const std::vector<std::uint8_t> blue = Committed("blue.bmp");
  ASSERT_FALSE(colors.empty());
  ASSERT_FALSE(blue.empty());
  EXPECT_EQ(make_images::MakeColorsImage(), colors);
  EXPECT_EQ(make_images::MakeBlueImage(), blue);
  EXPECT_EQ(Embedded("COLORS"), colors);
  EXPECT_EQ(Embedded("BLUE"), blue);
  EXPECT_EQ(Embedded("colors"), colors);
}

TEST(BmpImages, HeadersHoldTheValuesTheLoaderReads) {
  struct Case {
    const char* name;
    std::uint32_t side, imageSize, fileSize;
  } cases[] = {{"COLORS", 64, 12288, 12342}, {"BLUE", 32, 3072, 3126}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = Embedded(c.name);
    ASSERT_EQ(bytes.size(), c.fileSize);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Field(bytes, 2, 4), c.fileSize);
    EXPECT_EQ(Field(bytes, 10, 4), 54u);          // bfOffBits
    EXPECT_EQ(Field(bytes, 14, 4), 40u);          // biSize
    EXPECT_EQ(Field(bytes, 18, 4), c.side);       // biWidth
    EXPECT_EQ(Field(bytes, 22, 4), c.side);       // biHeight, bottom-up
    EXPECT_EQ(Field(bytes, 26, 2), 1u);           // biPlanes
    EXPECT_EQ(Field(bytes, 28, 2), 24u);          // biBitCount
    EXPECT_EQ(Field(bytes, 30, 4), 0u);           // biCompression
    EXPECT_EQ(Field(bytes, 34, 4), c.imageSize);  // biSizeImage
    EXPECT_EQ(Field(bytes, 46, 4), 0u);           // biClrUsed
  }
}

TEST(BmpImages, ColorsIsPatchedInRedGreenYellowAndDarkBlue) {
  const std::vector<Rgb> pixels = Pixels(Embedded("COLORS"));
  ASSERT_EQ(pixels.size(), 64u * 64u);
  EXPECT_GT(Share(pixels, [](const Rgb& p) { return p.r > 140 && p.g < 90 && p.b < 90; }), 0.08);
  EXPECT_GT(Share(pixels, [](const Rgb& p) { return p.g > 110 && p.r < 110 && p.b < 100; }), 0.08);
  EXPECT_GT(Share(pixels, [](const Rgb& p) { return p.r > 150 && p.g > 130 && p.b < 100; }), 0.08);
  EXPECT_GT(Share(pixels, [](const Rgb& p) { return p.b > 70 && p.r < 60 && p.g < 70; }), 0.08);
}

TEST(BmpImages, BlueIsMottledBlueWithLightBlueHighlights) {
  const std::vector<Rgb> pixels = Pixels(Embedded("BLUE"));
  ASSERT_EQ(pixels.size(), 32u * 32u);
  EXPECT_EQ(Share(pixels, [](const Rgb& p) { return p.b > p.r && p.b > p.g; }), 1.0);
  EXPECT_GT(Share(pixels, [](const Rgb& p) { return p.r >= 120 && p.g >= 170 && p.b >= 230; }),
            0.03);
  EXPECT_GT(Share(pixels, [](const Rgb& p) { return p.b < 110; }), 0.05);
}

// The tunnel repeats the blue picture around and along itself, and the cubes and the sphere
// repeat the coloured one: the last column must run on into the first as any two
// neighbouring columns do, and the top row into the bottom one.
TEST(BmpImages, BothPicturesTileWithoutASeam) {
  for (const char* name : {"COLORS", "BLUE"}) {
    SCOPED_TRACE(name);
    const std::vector<Rgb> pixels = Pixels(Embedded(name));
    const int side = name[0] == 'C' ? 64 : 32;
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * side + x)]; };
    auto step = [](const Rgb& a, const Rgb& b) {
      return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    double inner = 0, seam = 0;
    for (int k = 0; k < side; ++k) {
      seam += step(at(side - 1, k), at(0, k)) + step(at(k, side - 1), at(k, 0));
      for (int m = 0; m + 1 < side; ++m) {
        inner += step(at(m, k), at(m + 1, k)) + step(at(k, m), at(k, m + 1));
      }
    }
    EXPECT_LE(seam / (2 * side), inner / (2 * side * (side - 1)));
  }
}
