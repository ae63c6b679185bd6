// Opening and closing the demo window, every failure path, and the handling of its events,
// driven through the platform double.
#include <climits>
#include <string>
#include <vector>

#include "shell/failure_texts.h"
#include "tests/support/shell_fixture.h"

using platform_double::Calls;
using platform_double::CallsStartingWith;
using platform_double::Fail;
using Lines = std::vector<std::string>;

namespace {

// Builds the exact log line a box leaves in the double, so the tests compare whole strings: a
// change in the box's title, quoting or last argument as recorded has to be made here too.
std::string Box(const char* text) {
  return "ShowErrorBox(\"Error\", \"" + std::string(text) + "\", true)";
}

// The calls of a successful fullscreen open, in order.
const Lines FullscreenOpen = {
    "StartVideo()",
    "SwitchDisplay(800, 600, 32)",
    "SetCursorVisible(false)",
    "OpenWindow(800, 600, true, \"64K Demo\")",
    "CreateGLContext(true, 32, 16)",
    "MakeGLContextCurrent(true)",
    "StartCaptionTick(100)",
    "ShowWindow()",
    "RaiseWindow()",
    "FocusWindow()",
    "ResizeViewport(800, 600)",
    "InitRenderState()",
};

// The order of a windowed close, where no display or cursor step comes first. The failed-release
// test points into this list by index, so a line added or moved here shifts its failingLine
// values.
const Lines ReleaseAll = {
    "MakeGLContextCurrent(false)",
    "DeleteGLContext()",
    "ReleaseDeviceContext()",
    "CloseWindow()",
    "StopVideo()",
};

// Keeps the order of the parts, and an empty part adds nothing, which is how the StartVideo row
// can have no teardown at all.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The count must not exceed the number of lines, as the end iterator is not checked.
Lines Prefix(const Lines& lines, std::size_t count) {
  return Lines(lines.begin(), lines.begin() + count);
}

// Takes a log size noted earlier and copies what was recorded after it; nothing recorded gives an
// empty list. The log must not be reset between the two, or the start would lie beyond its end.
Lines CallsSince(std::size_t from) {
  return Lines(Calls().begin() + static_cast<std::ptrdiff_t>(from), Calls().end());
}

}  // namespace

using DemoWindow = ShellTest;

TEST_F(DemoWindow, OpensFullscreenInTheDocumentedOrder) {
  EXPECT_TRUE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_EQ(Calls(), FullscreenOpen);
}

// The refusal costs a box but not the run: the open still succeeds, with the window asked for as
// not fullscreen.
TEST_F(DemoWindow, RefusedDisplaySwitchFallsBackToAWindow) {
  Fail("SwitchDisplay");
  EXPECT_TRUE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_EQ(CallsStartingWith("ShowErrorBox"), Lines{Box(FailureText::SwitchDisplay)});
  EXPECT_EQ(CallsStartingWith("OpenWindow"), Lines{"OpenWindow(800, 600, false, \"64K Demo\")"});
  EXPECT_TRUE(CallsStartingWith("SetCursorVisible").empty()) << "the cursor stays visible";
  CloseDemoWindow(false);
  EXPECT_TRUE(CallsStartingWith("RestoreDisplay").empty());
}

TEST_F(DemoWindow, EachFailedSetUpStepTearsDownThenShowsOnlyItsBox) {
  // After video has started, the teardown (fullscreen still on) restores the display and the
  // cursor, gives back what exists and stops video; without a context nothing is detached.
  const Lines restore = {"RestoreDisplay()", "SetCursorVisible(true)"};
  const Lines stop = {"StopVideo()"};
  const Lines close = {"ReleaseDeviceContext()", "CloseWindow()"};
  // The rows from DeviceContext to CreateGLContext all stop at 5 because the log holds a single
  // line, CreateGLContext(true, 32, 16), for that whole stretch. MakeGLContextCurrent stops at 6,
  // and as a context exists by then, its teardown is the full ReleaseAll, which already ends in
  // StopVideo.
  struct Case {
    const char* step;
    std::size_t stepsTaken;  // lines of FullscreenOpen up to and including the failing one
    Lines teardown;
    const char* text;
  } cases[] = {
      {"StartVideo", 1, {}, FailureText::StartVideo},
      {"OpenWindow", 4, Join({restore, stop}), FailureText::OpenWindow},
      {"DeviceContext", 5, Join({restore, close, stop}), FailureText::DeviceContext},
      {"ChoosePixelFormat", 5, Join({restore, close, stop}), FailureText::ChoosePixelFormat},
      {"SetPixelFormat", 5, Join({restore, close, stop}), FailureText::SetPixelFormat},
      {"CreateGLContext", 5, Join({restore, close, stop}), FailureText::CreateGLContext},
      {"MakeGLContextCurrent", 6, Join({restore, ReleaseAll}), FailureText::ActivateGLContext},
  };
  for (const Case& c : cases) {
    // The framework runs SetUp once per test, so each row calls it again to start with an empty
    // log and without the failure armed by the row before.
    SetUp();
    Fail(c.step);
    EXPECT_EQ(RunDemo(), 0) << c.step;
    // The synth made ahead for the music is freed again, after the box.
    EXPECT_EQ(Calls(), Join({{"PreloadSoundtrack()"},
                             Prefix(FullscreenOpen, c.stepsTaken),
                             c.teardown,
                             {Box(c.text), "CloseSoundtrack()"}}))
        << c.step;
  }
}

// Two failures are armed together: the switch's box comes first, then the window's, and only the
// second makes the open return false.
TEST_F(DemoWindow, FailedSetUpAfterARefusedSwitchLeavesTheDisplayAlone) {
  Fail("SwitchDisplay");
  Fail("OpenWindow");
  EXPECT_FALSE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_TRUE(CallsStartingWith("RestoreDisplay").empty());
  EXPECT_EQ(CallsStartingWith("ShowErrorBox"),
            (Lines{Box(FailureText::SwitchDisplay), Box(FailureText::OpenWindow)}));
}

TEST_F(DemoWindow, EachFailedReleaseIsReportedAndTheLaterStepsStillRun) {
  struct Case {
    const char* step;
    std::size_t failingLine;  // index in ReleaseAll
    const char* text;
  } cases[] = {
      {"DetachGLContext", 0, FailureText::DetachGLContext},
      {"DeleteGLContext", 1, FailureText::DeleteGLContext},
      {"ReleaseDeviceContext", 2, FailureText::ReleaseDeviceContext},
      {"CloseWindow", 3, FailureText::CloseWindow},
      {"StopVideo", 4, FailureText::StopVideo},
  };
  for (const Case& c : cases) {
    SetUp();
    // Opened as a window, so that the close that follows records ReleaseAll alone.
    ASSERT_TRUE(OpenDemoWindow(800, 600, false, 32));
    const std::size_t opened = Calls().size();
    Fail(c.step);
    CloseDemoWindow(false);
    Lines expected = ReleaseAll;
    // The box belongs straight after the call that failed. For DeleteGLContext, index 1, it goes
    // in at 2, ahead of ReleaseDeviceContext(); for StopVideo, index 4, it goes in at 5, the end
    // of the list.
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.failingLine) + 1, Box(c.text));
    EXPECT_EQ(CallsSince(opened), expected) << c.step;
    // What was given back, or failed to be, is not given back again.
    const std::size_t closed = Calls().size();
    CloseDemoWindow(false);
    EXPECT_EQ(CallsSince(closed), Lines{}) << c.step;
  }
}

TEST_F(DemoWindow, FullscreenTeardownRestoresTheDisplayFirst) {
  ASSERT_TRUE(OpenDemoWindow(800, 600, true, 32));
  const std::size_t opened = Calls().size();
  CloseDemoWindow(true);
  EXPECT_EQ(CallsSince(opened), Join({{"RestoreDisplay()", "SetCursorVisible(true)"}, ReleaseAll}));
}

// The rows share one run with no SetUp between them, so their order matters: the key-up of 65
// clears what the two key-downs before it set.
TEST_F(DemoWindow, EventsSetTheKeysResizeAndAskToClose) {
  struct Case {
    Event event;
    bool goesOn;
    int key;  // entry of Keys to look at afterwards, -1 for none
    int keyValue;
    Lines calls;
  } cases[] = {
      {{EventKind::KeyDown, 65, 0, 0}, true, 65, 1, {}},
      {{EventKind::KeyDown, 65, 0, 0}, true, 65, 1, {}},  // repeated key-down leaves it set
      {{EventKind::KeyUp, 65, 0, 0}, true, 65, 0, {}},
      {{EventKind::KeyDown, 255, 0, 0}, true, 255, 1, {}},
      {{EventKind::KeyDown, 256, 0, 0}, true, -1, 0, {}},  // outside the table: ignored
      {{EventKind::KeyDown, -1, 0, 0}, true, -1, 0, {}},
      {{EventKind::KeyDown, INT_MIN, 0, 0}, true, -1, 0, {}},
      {{EventKind::Resized, 0, 640, 480}, true, -1, 0, {}},  // taken on by the next frame
      {{EventKind::Resized, 0, 0, 0}, true, -1, 0, {}},
      {{EventKind::CloseRequest, 0, 0, 0}, false, -1, 0, {}},
  };
  for (const Case& c : cases) {
    const std::size_t before = Calls().size();
    EXPECT_EQ(HandleWindowEvent(run, c.event), c.goesOn) << platform_double::Polled(c.event);
    // Rows with -1 have no entry to look at, and indexing with it would read outside the table.
    if (c.key >= 0) {
      EXPECT_EQ(run.keys[c.key], c.keyValue) << platform_double::Polled(c.event);
    }
    EXPECT_EQ(CallsSince(before), c.calls) << platform_double::Polled(c.event);
  }
  int set = 0;
  // Summing the whole table shows that the keys out of range left no mark elsewhere: 65 is back at
  // 0 and 255 holds 1. Had 256 wrapped round to entry 0, the sum would be 2.
  for (std::uint8_t key : run.keys) set += key;
  EXPECT_EQ(set, 1) << "only key 255 is still down";
}

TEST_F(DemoWindow, CaptionTickWritesRateAndTimeIntoTheTitle) {
  struct Case {
    std::int32_t frames, elapsed;
    const char* title;
  } cases[] = {
      {6, 12345, "SetWindowTitle(\"64K Demo   [60 FPS]   Time = 12345\")"},
      {0, 0, "SetWindowTitle(\"64K Demo   [0 FPS]   Time = 0\")"},
  };
  // The rate is the frames since the last tick times ten, matching the interval of 100 given to
  // StartCaptionTick: 6 frames read as 60 FPS. The time is written as it stands in elapsedMs.
  for (const Case& c : cases) {
    run.frameCount = c.frames;
    run.elapsedMs = c.elapsed;
    const std::size_t before = Calls().size();
    EXPECT_TRUE(HandleWindowEvent(run, {EventKind::CaptionTick, 0, 0, 0}));
    EXPECT_EQ(CallsSince(before), Lines{c.title});
    // The count starts again at zero with each tick; without that the next title would count these
    // frames twice.
    EXPECT_EQ(run.frameCount, 0);
  }
}
