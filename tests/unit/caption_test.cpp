// The caption text the timer writes into the window title.
#include <gtest/gtest.h>

#include "shell/demo_window.h"

TEST(Caption, JoinsTitleRateAndTime) {
  struct Case {
    // Negative values must print with their sign, unclamped; the last row's time is the int32
    // minimum, 11 characters long.
    std::int32_t fps, elapsedMs;
    const char* caption;
  } cases[] = {
      {60, 12345, "64K Demo   [60 FPS]   Time = 12345"},
      {0, 0, "64K Demo   [0 FPS]   Time = 0"},
      {-20, -7, "64K Demo   [-20 FPS]   Time = -7"},
      {2147483647, -2147483647 - 1, "64K Demo   [2147483647 FPS]   Time = -2147483648"},
  };
  for (const Case& c : cases) {
    // Left uninitialised, so the comparison relies on FormatCaption writing the terminating zero.
    char text[CaptionCapacity];
    FormatCaption(text, c.fps, c.elapsedMs);
    EXPECT_STREQ(text, c.caption);
  }
}
