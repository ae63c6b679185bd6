// The message-and-frame loop and the smoothed clock, driven through the platform double.
#include <gtest/gtest.h>

#include "shell/main_loop.h"
#include "tests/platform_double.h"

TEST(Loop, RunsOnTheDouble) {
  platform_double::Reset();
  platform_double::SetTick(0, 1000);
  ElapsedMs = 0;
  EXPECT_EQ(RunDemo(), 1);
}
