// The renderers' conversion of BGRA rows to BT.709 studio-range 4:2:0.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "capture/yuv.h"

namespace {

struct Planes {
  std::vector<std::uint8_t> lumaTop, lumaBottom, cb, cr;
};

// Two BGRA rows of the given pixels (B, G, R each), top row then bottom row.
Planes Convert(const std::vector<std::uint8_t>& top, const std::vector<std::uint8_t>& bottom) {
  const int width = static_cast<int>(top.size() / 3);
  std::vector<std::uint8_t> topBgra, bottomBgra;
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) topBgra.push_back(top[3 * x + c]);
    for (int c = 0; c < 3; ++c) bottomBgra.push_back(bottom[3 * x + c]);
    topBgra.push_back(255);
    bottomBgra.push_back(255);
  }
  Planes planes{std::vector<std::uint8_t>(width), std::vector<std::uint8_t>(width),
                std::vector<std::uint8_t>(width / 2), std::vector<std::uint8_t>(width / 2)};
  BgraRowsToYuv420(topBgra.data(), bottomBgra.data(), width, planes.lumaTop.data(),
                   planes.lumaBottom.data(), planes.cb.data(), planes.cr.data());
  return planes;
}

}  // namespace

// Flat colours give the matrix's own values, rounded to nearest; a width past a vector's
// length shows that no column is left out.
TEST(YuvFrames, FlatColoursGiveBt709StudioRange) {
  struct Case {
    const char* name;
    std::uint8_t b, g, r, y, cb, cr;
  } cases[] = {
      {"black", 0, 0, 0, 16, 128, 128},       {"white", 255, 255, 255, 235, 128, 128},
      {"grey", 128, 128, 128, 126, 128, 128}, {"red", 0, 0, 255, 63, 102, 240},
      {"green", 0, 255, 0, 173, 42, 26},      {"blue", 255, 0, 0, 32, 240, 118},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 38; ++x) row.insert(row.end(), {c.b, c.g, c.r});
    const Planes planes = Convert(row, row);
    for (int x = 0; x < 38; ++x) {
      EXPECT_EQ(planes.lumaTop[x], c.y) << c.name << " at " << x;
      EXPECT_EQ(planes.lumaBottom[x], c.y) << c.name << " at " << x;
    }
    for (int j = 0; j < 19; ++j) {
      EXPECT_EQ(planes.cb[j], c.cb) << c.name << " at " << j;
      EXPECT_EQ(planes.cr[j], c.cr) << c.name << " at " << j;
    }
  }
}

// Each chroma sample sits on an even column and between the two rows: [1 2 1] across, the
// rows alike; at the left edge the first column stands in for the one before it.
TEST(YuvFrames, ChromaSitsOnEvenColumnsBetweenTheRows) {
  // Blue in one column of the top row only, on grey; its Cb shows the weight it got.
  const auto cbWithBlueAt = [](int column) {
    std::vector<std::uint8_t> top(3 * 8, 128), bottom(3 * 8, 128);
    top[3 * column] = 255;
    top[3 * column + 1] = top[3 * column + 2] = 0;
    return Convert(top, bottom).cb;
  };
  // One sample of the eight moves Cb from grey's 128 by 224/255 x (0.1146 x 128 + 0.3854 x 128
  // + 0.5 x 127) / 8, about 14; the sample the chroma sits on counts twice.
  const std::vector<std::uint8_t> onEven = cbWithBlueAt(2), onOdd = cbWithBlueAt(3);
  const std::vector<std::uint8_t> atEdge = cbWithBlueAt(0);
  EXPECT_EQ(onEven, (std::vector<std::uint8_t>{128, 156, 128, 128}));
  EXPECT_EQ(onOdd, (std::vector<std::uint8_t>{128, 142, 142, 128}));
  EXPECT_EQ(atEdge, (std::vector<std::uint8_t>{170, 128, 128, 128}));
}

TEST(YuvFrames, PlanesAreLumaThenTwoQuarterChromas) {
  EXPECT_EQ(Yuv420Bytes(1920, 1080), 1920u * 1080 * 3 / 2);
  EXPECT_EQ(Yuv420Bytes(2, 2), 6u);
}

// The conversion a vector at a time gives the very bytes of the one a column at a time, at
// every width around the vectors' lengths (odd ones too) and at a frame's, on noise that
// reaches both ends of every channel.
TEST(YuvFrames, VectorsGiveTheReferenceBytesAtEveryWidth) {
  std::mt19937 noise(7);
  std::vector<int> widths;
  for (int width = 1; width <= 72; ++width) widths.push_back(width);
  widths.insert(widths.end(), {1919, 1920, 1922, 3840});
  for (const int width : widths) {
    const std::size_t bytes = 4 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> top(bytes), bottom(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
      const unsigned v = noise();
      // A third of the samples at 0 or 255, the rest anywhere between.
      top[i] = static_cast<std::uint8_t>(v % 3 == 0 ? (v & 8 ? 255 : 0) : v >> 8);
      bottom[i] = static_cast<std::uint8_t>(v % 5 == 0 ? (v & 16 ? 255 : 0) : v >> 16);
    }
    const std::size_t half = static_cast<std::size_t>(width / 2);
    Planes fast{std::vector<std::uint8_t>(width), std::vector<std::uint8_t>(width),
                std::vector<std::uint8_t>(half), std::vector<std::uint8_t>(half)};
    Planes slow = fast;
    BgraRowsToYuv420(top.data(), bottom.data(), width, fast.lumaTop.data(), fast.lumaBottom.data(),
                     fast.cb.data(), fast.cr.data());
    BgraRowsToYuv420Reference(top.data(), bottom.data(), width, slow.lumaTop.data(),
                              slow.lumaBottom.data(), slow.cb.data(), slow.cr.data());
    EXPECT_EQ(fast.lumaTop, slow.lumaTop) << "width " << width;
    EXPECT_EQ(fast.lumaBottom, slow.lumaBottom) << "width " << width;
    EXPECT_EQ(fast.cb, slow.cb) << "width " << width;
    EXPECT_EQ(fast.cr, slow.cr) << "width " << width;
  }
}
