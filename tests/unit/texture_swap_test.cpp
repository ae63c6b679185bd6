// The conversion of stored blue-green-red pixels to the red-green-blue order GL takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/texture_loader.h"

// Each buffer is swapped in place and compared whole, so touching pixels past count fails: with
// count 2 of three pixels, 7, 8, 9 must stay.
TEST(SwapRedBlue, ExchangesTheOuterBytesOfExactlyCountPixels) {
  struct Case {
    std::uint32_t count;
    std::vector<std::uint8_t> before, after;
  } cases[] = {
      {1, {10, 20, 30}, {30, 20, 10}},
      {2, {10, 20, 30, 1, 2, 3, 7, 8, 9}, {30, 20, 10, 3, 2, 1, 7, 8, 9}},
      {0, {10, 20, 30}, {10, 20, 30}},
      {1, {255, 0, 255}, {255, 0, 255}},
  };
  // The reference is non-const because the swap overwrites before.
  for (Case& c : cases) {
    SwapRedBlue(c.before.data(), c.count);
    EXPECT_EQ(c.before, c.after) << "count " << c.count;
  }
}
