// The browser's caption tick, which its frame loop polls: real time, no drift, no bursts.
#include <gtest/gtest.h>

#include "platform/web/caption_clock.h"

// The frames that see the ticks come late by up to a frame; the ticks stay on the grid.
TEST(CaptionClock, StaysOnItsGridWhateverTheFramesAre) {
  struct Case {
    double due, now, next;
  } cases[] = {
      {100, 100, 200},    // seen on time
      {100, 116.7, 200},  // seen a frame late: not 216.7
      {200, 299.9, 300},  // late by nearly a period, still one tick
      {100, 350, 400},    // the page held up: 200 and 300 are dropped
      {100, 400, 500},    // exactly on a dropped tick: the next is after now
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NextCaptionDue(c.due, c.now, 100), c.next) << c.now;
}

TEST(CaptionClock, TenTicksASecondAtAnyFrameRate) {
  for (double frameMs : {1000.0 / 60, 1000.0 / 30, 1000.0 / 144, 7.0, 45.0}) {
    double due = 100;
    int ticks = 0;
    for (double now = 0; now < 10000; now += frameMs)
      if (now >= due) due = NextCaptionDue(due, now, 100), ++ticks;
    EXPECT_NEAR(ticks, 100, 1) << frameMs;
  }
}
