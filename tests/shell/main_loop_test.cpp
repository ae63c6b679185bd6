// The event-and-frame loop and its smoothed clock, driven through the platform double.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

using platform_double::Calls;
using platform_double::CallsStartingWith;
using platform_double::OnFrameSwapped;
using platform_double::QueueCloseRequest;
using platform_double::QueueKey;
using platform_double::SetTickReadings;

namespace {

constexpr const char* Swap = "SwapBuffers()";

struct DemoRun {
  std::vector<std::int32_t> clock;  // ElapsedMs of every frame drawn
  int result;
};

// Runs the demo on the tick readings given (the start tick first, then one per frame); when
// they run out the window is asked to close. events[frame] is queued after that frame.
DemoRun RunWithTicks(std::vector<std::uint32_t> readings,
                 std::function<void(int frame)> events = nullptr) {
  DemoRun run{};
  const int frames = static_cast<int>(readings.size()) - 1;
  SetTickReadings(std::move(readings));
  OnFrameSwapped([&run, frames, events](int frame) {
    run.clock.push_back(ElapsedMs);
    if (events) events(frame);
    if (frame == frames) QueueCloseRequest();
  });
  run.result = RunDemo();
  return run;
}

// The index of the first log line equal to line, at or after from; -1 when there is none.
int IndexOf(const std::string& line, int from = 0) {
  const auto& calls = Calls();
  for (int i = from; i < static_cast<int>(calls.size()); ++i)
    if (calls[static_cast<std::size_t>(i)] == line) return i;
  return -1;
}

}  // namespace

using MainLoop = ShellTest;

TEST_F(MainLoop, ClockClosesHalfTheDistanceEachFrame) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> readings;
    std::vector<std::int32_t> clock;
  } cases[] = {
      {"first frame", {0, 10}, {5}},
      {"no movement when one ms behind", {0, 2000, 1001}, {1000, 1000}},
      {"a stall reaches the clock over several frames", {100, 1100, 1100, 1100, 1100},
       {500, 750, 875, 937}},
      {"tick wraps around 2^32", {0xFFFFFF00u, 0x100u}, {256}},
      {"start tick far from zero", {4000000000u, 4000000100u}, {50}},
  };
  for (const Case& c : cases) {
    SetUp();
    const DemoRun run = RunWithTicks(c.readings);
    EXPECT_EQ(run.clock, c.clock) << c.what;
    EXPECT_EQ(run.result, 1) << c.what;
  }
}

TEST_F(MainLoop, RunEndsAfterTheFirstFrameAboveTheLimit) {
  // 68000 exactly goes on; the frame at 68001 is drawn and swapped, then the loop ends.
  const DemoRun run = RunWithTicks({0, 136000, 136000, 136000});
  EXPECT_EQ(run.clock, (std::vector<std::int32_t>{68000, 102000}));
  const int lastSwap = IndexOf(Swap, IndexOf(Swap) + 1);
  ASSERT_GE(lastSwap, 0);
  EXPECT_EQ(Calls()[static_cast<std::size_t>(lastSwap) + 1], "MakeGLContextCurrent(false)")
      << "the teardown follows the last swap, and leaves the display mode to the process end";
}

TEST_F(MainLoop, EscapeEndsTheRunAfterOneMoreFrame) {
  const DemoRun run = RunWithTicks({0, 10, 20, 30, 40}, [](int frame) {
    if (frame == 1) QueueKey(true, KeyEscape);
  });
  EXPECT_EQ(run.clock.size(), 2u);
  EXPECT_TRUE(CallsStartingWith("PollEvent() -> CloseRequest").empty());
}

TEST_F(MainLoop, EscapeTappedBetweenFramesIsNotSeen) {
  const DemoRun run = RunWithTicks({0, 10, 20, 30}, [](int frame) {
    if (frame == 1) {
      QueueKey(true, KeyEscape);
      QueueKey(false, KeyEscape);
    }
  });
  EXPECT_EQ(run.clock.size(), 3u) << "the run goes on until the close request";
}

TEST_F(MainLoop, CloseRequestEndsTheLoopWithoutAnotherFrame) {
  const DemoRun run = RunWithTicks({0, 10, 20, 30, 40}, [](int frame) {
    if (frame == 2) QueueCloseRequest();
  });
  EXPECT_EQ(run.clock.size(), 2u);
  const int close = IndexOf("PollEvent() -> CloseRequest");
  ASSERT_GE(close, 0);
  EXPECT_EQ(IndexOf(Swap, close), -1) << "no frame after the close request";
}

TEST_F(MainLoop, EveryWaitingEventIsHandledBeforeTheNextFrame) {
  RunWithTicks({0, 10, 20}, [](int frame) {
    if (frame == 1)
      for (int key = 65; key < 68; ++key) QueueKey(true, key);
  });
  const int first = IndexOf(Swap);
  const int second = IndexOf(Swap, first + 1);
  EXPECT_EQ(CallsStartingWith("PollEvent() -> KeyDown").size(), 3u);
  for (const char* key : {"PollEvent() -> KeyDown(65)", "PollEvent() -> KeyDown(66)",
                          "PollEvent() -> KeyDown(67)"}) {
    const int at = IndexOf(key);
    EXPECT_GT(at, first);
    EXPECT_LT(at, second);
  }
}

TEST_F(MainLoop, FailedOpenDrawsNothingAndStartsNoMusic) {
  platform_double::Fail("CreateGLContext");
  EXPECT_EQ(RunDemo(), 0);
  EXPECT_TRUE(CallsStartingWith("OpenSoundtrack").empty());
  EXPECT_TRUE(CallsStartingWith("SwapBuffers").empty());
  EXPECT_TRUE(CallsStartingWith("ReadTicks").empty());
}
