// The run frame by frame, its smoothed clock and the desktop's loop over it, driven through
// the platform double.
#include <string>
#include <vector>

#include "tests/support/shell_fixture.h"

using platform_double::Calls;
using platform_double::CallsStartingWith;
using platform_double::QueueCloseRequest;
using platform_double::QueueKey;
using platform_double::SetTick;
using Lines = std::vector<std::string>;

namespace {

// Drives the run through StartDemo and DemoFrame with hand-picked ticks, or through RunDemo with
// scripted tick readings, and checks the clock, the order of calls and what ends the run. The
// start tick comes from the double when StartDemo is called, so a test sets it beforehand; events
// are queued before the frame that is meant to take them. The return value of DemoFrame tells
// whether the run goes on, and the log shows whether that frame was still drawn.
constexpr const char* Swap = "SwapBuffers()";

Lines CallsSince(std::size_t from) {
  return Lines(Calls().begin() + static_cast<std::ptrdiff_t>(from), Calls().end());
}

}  // namespace

using MainLoop = ShellTest;

// The expected clock is the old clock plus the ticks since the start, halved and rounded down. The
// stall row has 1000 ms elapsed and gives 500, 750, 875 and then 1875 / 2 = 937. In the wrapping
// row, 0x100 - 0xFFFFFF00 is 512 in unsigned arithmetic, which gives 256.
TEST_F(MainLoop, ClockClosesHalfTheDistanceEachFrame) {
  struct Case {
    const char* what;
    std::uint32_t start;
    std::vector<std::uint32_t> ticks;  // handed to one frame each
    std::vector<std::int32_t> clock;
  } cases[] = {
      {"first frame", 0, {10}, {5}},
      {"no movement when one ms behind", 0, {2000, 1001}, {1000, 1000}},
      {"a stall reaches the clock over several frames",
       100,
       {1100, 1100, 1100, 1100},
       {500, 750, 875, 937}},
      {"tick wraps around 2^32", 0xFFFFFF00u, {0x100u}, {256}},
      {"start tick far from zero", 4000000000u, {4000000100u}, {50}},
  };
  for (const Case& c : cases) {
    SetUp();
    // Has to precede StartDemo, which reads its start tick from the double.
    SetTick(c.start);
    ASSERT_TRUE(StartDemo(run)) << c.what;
    EXPECT_EQ(run.startTick, c.start) << c.what;
    std::vector<std::int32_t> clock;
    for (std::uint32_t ticks : c.ticks) {
      EXPECT_TRUE(DemoFrame(run, ticks)) << c.what;
      clock.push_back(run.elapsedMs);
    }
    EXPECT_EQ(clock, c.clock) << c.what;
    EXPECT_EQ(run.frameCount, static_cast<std::int32_t>(c.ticks.size())) << c.what;
  }
}

TEST_F(MainLoop, EachFrameHandlesTheWaitingEventsThenDrawsAndSwaps) {
  ASSERT_TRUE(StartDemo(run));
  for (int key = 65; key < 68; ++key) QueueKey(true, key);
  const std::size_t started = Calls().size();
  // From a clock of 0, tick 8000 gives 4000, a time at which the timeline still draws the
  // background alone, so no scene line is expected. The poll that finds the queue empty leaves no
  // line either.
  EXPECT_TRUE(DemoFrame(run, 8000));
  EXPECT_EQ(CallsSince(started),
            (Lines{"PollEvent() -> KeyDown(65)", "PollEvent() -> KeyDown(66)",
                   "PollEvent() -> KeyDown(67)", "DrawWaveBackground(4000)", Swap}));
  EXPECT_EQ(run.keys[65] + run.keys[66] + run.keys[67], 3);
}

TEST_F(MainLoop, RunEndsAfterTheFirstFrameAboveTheLimit) {
  // 68000 exactly goes on; the frame at 68001 is drawn and swapped, and then the run is over.
  ASSERT_TRUE(StartDemo(run));
  EXPECT_TRUE(DemoFrame(run, 136000));
  EXPECT_EQ(run.elapsedMs, 68000);
  const std::size_t before = Calls().size();
  // (68000 + 136002) / 2 = 102001, which is above the limit.
  EXPECT_FALSE(DemoFrame(run, 136002));
  EXPECT_EQ(run.elapsedMs, 102001);
  EXPECT_EQ(CallsSince(before).back(), Swap);
}

TEST_F(MainLoop, EscapeEndsTheRunAfterTheFrameThatSeesIt) {
  ASSERT_TRUE(StartDemo(run));
  EXPECT_TRUE(DemoFrame(run, 10));
  QueueKey(true, KeyEscape);
  const std::size_t before = Calls().size();
  EXPECT_FALSE(DemoFrame(run, 20));
  EXPECT_EQ(CallsSince(before).back(), Swap) << "the frame is still drawn and shown";
}

// One frame takes both events before the key table is checked for Escape, so the release has
// already cleared the entry.
TEST_F(MainLoop, EscapeTappedBetweenFramesIsNotSeen) {
  ASSERT_TRUE(StartDemo(run));
  QueueKey(true, KeyEscape);
  QueueKey(false, KeyEscape);
  EXPECT_TRUE(DemoFrame(run, 10));
  EXPECT_TRUE(DemoFrame(run, 20));
}

TEST_F(MainLoop, CloseRequestEndsTheRunWithoutAnotherFrame) {
  ASSERT_TRUE(StartDemo(run));
  EXPECT_TRUE(DemoFrame(run, 10));
  QueueCloseRequest();
  // Queued behind the close request to show that polling stops there: this key must not appear in
  // the log.
  QueueKey(true, 65);
  const std::size_t before = Calls().size();
  EXPECT_FALSE(DemoFrame(run, 20));
  EXPECT_EQ(CallsSince(before), Lines{"PollEvent() -> CloseRequest"})
      << "no frame, and no event after the close request is taken";
  EXPECT_EQ(run.frameCount, 1);
}

TEST_F(MainLoop, DesktopLoopReadsTheTicksForEachFrameAndEndsWithTheTeardown) {
  // The start tick, then one reading for each pass of the loop; 30 once they have run out.
  platform_double::SetTickReadings({0, 10, 20});
  SetTick(30);
  // The hook runs inside SwapBuffers with a frame number that starts at 1. Escape queued at the
  // second swap is therefore first polled by the third frame.
  platform_double::OnFrameSwapped([](int frame) {
    if (frame == 2) QueueKey(true, KeyEscape);
  });
  EXPECT_EQ(RunDemo(), 1);
  // The third frame sees Escape: three are drawn.
  EXPECT_EQ(CallsStartingWith("ReadTicks").size(), 4u);
  // The readings 10, 20 and 30 move the clock to 5, then 25 / 2 = 12, then 42 / 2 = 21.
  EXPECT_EQ(CallsStartingWith("DrawWaveBackground"),
            (Lines{"DrawWaveBackground(5)", "DrawWaveBackground(12)", "DrawWaveBackground(21)"}));
  const Lines tail = {Swap,
                      "MakeGLContextCurrent(false)",
                      "DeleteGLContext()",
                      "ReleaseDeviceContext()",
                      "CloseWindow()",
                      "StopVideo()",
                      "CloseSoundtrack()"};
  EXPECT_EQ(CallsSince(Calls().size() - tail.size()), tail)
      << "the teardown follows the last swap, and leaves the display mode to the process end";
}

TEST_F(MainLoop, FailedStartDrawsNothingAndStartsNoMusic) {
  platform_double::Fail("CreateGLContext");
  EXPECT_FALSE(StartDemo(run));
  // The failure is still armed, so RunDemo stops at the same step. The checks below cover both
  // attempts, as they share one log.
  EXPECT_EQ(RunDemo(), 0);
  EXPECT_TRUE(CallsStartingWith("OpenSoundtrack").empty());
  EXPECT_TRUE(CallsStartingWith("SwapBuffers").empty());
  EXPECT_TRUE(CallsStartingWith("ReadTicks").empty());
}

// --screen and --window open without a display switch, and the picture follows the drawable:
// set up for the size the port gives as the window shows, before the first frame is drawn,
// and taken on once with the next frame after any number of resizes. Every step the run as made
// takes is taken, and the music as ever.
TEST_F(MainLoop, ScaledPictureOpensWithoutASwitchAndFollowsTheDrawable) {
  struct Case {
    DemoScreen screen;
    Lines open;
  } cases[] = {
      {{ScreenUse::Screen, 800, 600},
       {"UseScreenPixels(0)", "SetCursorVisible(false)",
        "OpenWindow(800, 600, true, \"64K Demo\")"}},
      {{ScreenUse::Window, 1024, 768},
       {"UseScreenPixels(0)", "OpenWindow(1024, 768, false, \"64K Demo\")"}},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(StartDemo(run, c.screen));
    platform_double::QueueEvent({EventKind::Resized, 0, 2880, 1800});
    const Lines opened(Calls().begin() + 2, Calls().begin() + 2 + c.open.size());
    EXPECT_EQ(opened, c.open);
    EXPECT_TRUE(CallsStartingWith("SwitchDisplay").empty());
    EXPECT_TRUE(CallsStartingWith("ShowErrorBox").empty());
    EXPECT_EQ(CallsStartingWith("OpenSoundtrack").size(), 1u);

    std::size_t from = Calls().size();
    ASSERT_TRUE(DemoFrame(run, 10));
    const Lines first = CallsSince(from);
    const Lines expected = {"PollEvent() -> Resized(2880, 1800)", "SetPictureOutput(2880, 1800)",
                            "DrawWaveBackground(5)", Swap};
    EXPECT_EQ(first, expected);

    platform_double::QueueEvent({EventKind::Resized, 0, 1000, 700});
    platform_double::QueueEvent({EventKind::Resized, 0, 2400, 1400});
    from = Calls().size();
    ASSERT_TRUE(DemoFrame(run, 20));
    EXPECT_EQ(CallsSince(from),
              (Lines{"PollEvent() -> Resized(1000, 700)", "PollEvent() -> Resized(2400, 1400)",
                     "SetPictureOutput(2400, 1400)", "DrawWaveBackground(12)", Swap}));
    from = Calls().size();
    ASSERT_TRUE(DemoFrame(run, 30));
    EXPECT_TRUE(CallsStartingWith("ResizeViewport").size() == 1u) << "only the opening's";
    EXPECT_EQ(CallsSince(from), (Lines{"DrawWaveBackground(21)", Swap}));
  }
}

// The run as made takes the latest of the sizes the port gives as its viewport, with the next
// frame: the same one path as the scaled picture's.
TEST_F(MainLoop, TheRunAsMadeTakesTheLatestSizeAsItsViewport) {
  ASSERT_TRUE(StartDemo(run));
  platform_double::QueueEvent({EventKind::Resized, 0, 800, 600});
  platform_double::QueueEvent({EventKind::Resized, 0, 1280, 720});
  const std::size_t from = Calls().size();
  ASSERT_TRUE(DemoFrame(run, 10));
  EXPECT_EQ(CallsSince(from),
            (Lines{"PollEvent() -> Resized(800, 600)", "PollEvent() -> Resized(1280, 720)",
                   "ResizeViewport(1280, 720)", "DrawWaveBackground(5)", Swap}));
  EXPECT_TRUE(CallsStartingWith("SetPictureOutput").empty());
}

// A failed step of the scaled window's opening tears down and shows its box as the run as made
// does, the cursor given back first.
TEST_F(MainLoop, ScaledWindowFailureTearsDownThenShowsItsBox) {
  platform_double::Fail("CreateGLContext");
  EXPECT_FALSE(StartDemo(run, {ScreenUse::Screen, 800, 600}));
  const Lines shown = CallsStartingWith("SetCursorVisible");
  EXPECT_EQ(shown, (Lines{"SetCursorVisible(false)", "SetCursorVisible(true)"}));
  EXPECT_EQ(
      CallsStartingWith("ShowErrorBox"),
      Lines{"ShowErrorBox(\"Error\", \"Unable to create an OpenGL rendering context\", true)"});
  EXPECT_TRUE(CallsStartingWith("SetPictureOutput").empty());
  EXPECT_TRUE(CallsStartingWith("OpenSoundtrack").empty());
}

// F11 (and Alt+Enter, which the platform delivers as F11) switches the scaled picture's window
// between fullscreen and a window of the size given, the cursor hidden over the fullscreen
// one; the run as made is never switched.
TEST_F(MainLoop, FullscreenKeySwitchesTheScaledWindowOnly) {
  struct Case {
    DemoScreen screen;
    Lines switched;
  } cases[] = {
      {{ScreenUse::Screen, 800, 600},
       {"SetWindowFullscreen(false, 800, 600)", "SetCursorVisible(true)",
        "SetWindowFullscreen(true, 800, 600)", "SetCursorVisible(false)"}},
      {{ScreenUse::Window, 1024, 768},
       {"SetWindowFullscreen(true, 1024, 768)", "SetCursorVisible(false)",
        "SetWindowFullscreen(false, 1024, 768)", "SetCursorVisible(true)"}},
      {{ScreenUse::AsMade, 800, 600}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(StartDemo(run, c.screen));
    const std::size_t from = Calls().size();
    for (bool down : {true, false, true, false}) QueueKey(down, KeyFullscreen);
    ASSERT_TRUE(DemoFrame(run, 10));
    Lines switched;
    for (const std::string& call : CallsSince(from))
      if (call.rfind("SetWindowFullscreen", 0) == 0 || call.rfind("SetCursorVisible", 0) == 0)
        switched.push_back(call);
    EXPECT_EQ(switched, c.switched);
    StopDemo(run);
  }
}

// The screen asked for is the one the window opens on; one the system lacks is a failure
// with its box, nothing opened.
TEST_F(MainLoop, TheScaledWindowOpensOnTheScreenAskedFor) {
  ASSERT_TRUE(StartDemo(run, {ScreenUse::Window, 800, 600, 2}));
  EXPECT_EQ(CallsStartingWith("UseScreenPixels"), Lines{"UseScreenPixels(2)"});
  StopDemo(run);
  SetUp();
  platform_double::Fail("UseScreenPixels");
  EXPECT_FALSE(StartDemo(run, {ScreenUse::Screen, 800, 600, 5}));
  EXPECT_EQ(CallsStartingWith("ShowErrorBox"),
            Lines{"ShowErrorBox(\"Error\", \"There is no screen of that number!\", true)"});
  EXPECT_TRUE(CallsStartingWith("OpenWindow").empty());
}
