// Opening and closing the demo window, every failure path, and the window procedure,
// driven through the platform double.
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

using platform_double::Calls;
using platform_double::CallsStartingWith;
using platform_double::Fail;
using Lines = std::vector<std::string>;

namespace {

const std::string ErrorBox = "\", \"Error\", 0x10)";

Lines Box(const std::string& text) { return {"ShowMessageBox(\"" + text + ErrorBox}; }

// The calls of a successful fullscreen open, in order.
const Lines FullscreenOpen = {
    "GetModuleInstance()",
    "RegisterWindowClass(0x23, 0x400000, 0x7f00, \"OpenGL\")",
    "ChangeDisplayMode(156, 0x1c0000, 800x600x32, 4)",
    "ShowMouseCursor(false)",
    "CreateDemoWindow(0x40000, \"OpenGL\", \"64K Demo\", 0x86000000, 0, 0, 800, 600, 0x400000)",
    "GetWindowDevice(0x100)",
    "ChoosePixelFormat(0x200, 40, 1, 0x25, 0, 32, 16, 0, 0)",
    "SetPixelFormat(0x200, 7)",
    "CreateGLContext(0x200)",
    "MakeGLContextCurrent(0x200, 0x300)",
    "SetWindowTimer(0x100, 1, 100)",
    "ShowDemoWindow(0x100)",
    "BringWindowToFront(0x100)",
    "GiveKeyboardFocus(0x100)",
    "InitRenderState()",
};

const Lines ReleaseAll = {
    "MakeGLContextCurrent(0x200, 0x0)",
    "DeleteGLContext(0x300)",
    "ReleaseWindowDevice(0x100, 0x200)",
    "DestroyDemoWindow(0x100)",
    "UnregisterWindowClass(\"OpenGL\", 0x400000)",
};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Lines Prefix(const Lines& lines, std::size_t count) { return Lines(lines.begin(), lines.begin() + count); }

}  // namespace

using DemoWindow = ShellTest;

TEST_F(DemoWindow, OpensFullscreenInTheDocumentedOrder) {
  EXPECT_TRUE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_EQ(Calls(), FullscreenOpen);
}

TEST_F(DemoWindow, RefusedDisplaySwitchFallsBackToAWindow) {
  platform_double::SetDisplayChangeResult(DisplayChangeFailed);
  EXPECT_TRUE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_EQ(CallsStartingWith("ShowMessageBox"), Box("Unable to switch to fullscreen!"));
  EXPECT_EQ(CallsStartingWith("CreateDemoWindow"),
            Lines{"CreateDemoWindow(0x40100, \"OpenGL\", \"64K Demo\", 0x6cf0000, 0, 0, 800, 600, 0x400000)"});
  EXPECT_TRUE(CallsStartingWith("ShowMouseCursor").empty()) << "the cursor stays visible";
}

TEST_F(DemoWindow, OtherDisplayErrorsCountAsSuccess) {
  platform_double::SetDisplayChangeResult(-2);
  EXPECT_TRUE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_TRUE(CallsStartingWith("ShowMessageBox").empty());
  EXPECT_EQ(CallsStartingWith("ShowMouseCursor"), Lines{"ShowMouseCursor(false)"});
}

TEST_F(DemoWindow, EachFailedSetUpStepTearsDownThenShowsOnlyItsMessage) {
  // After the window exists, the teardown (fullscreen still on) restores the display and the
  // cursor, releases what exists and unregisters the class; there is no context to release.
  const Lines restore = {"ChangeDisplayMode(null, 0)", "ShowMouseCursor(true)"};
  const Lines unregister = {"UnregisterWindowClass(\"OpenGL\", 0x400000)"};
  const Lines destroy = {"DestroyDemoWindow(0x100)"};
  const Lines release = {"ReleaseWindowDevice(0x100, 0x200)"};
  struct Case {
    const char* step;
    std::size_t stepsTaken;  // lines of FullscreenOpen up to and including the failing one
    Lines teardown;
    const char* message;
  } cases[] = {
      {"RegisterWindowClass", 2, {}, "Failed to register the window class!"},
      {"CreateDemoWindow", 5, Join({restore, unregister}), "Unable to create window!"},
      {"GetWindowDevice", 6, Join({restore, destroy, unregister}), "Unable to get a device context!"},
      {"ChoosePixelFormat", 7, Join({restore, release, destroy, unregister}),
       "Unable to find a suitable pixel format"},
      {"SetPixelFormat", 8, Join({restore, release, destroy, unregister}), "Unable to set the pixel format"},
      {"CreateGLContext", 9, Join({restore, release, destroy, unregister}),
       "Unable to create an OpenGL rendering context"},
      {"MakeGLContextCurrent", 10,
       Join({restore, {"MakeGLContextCurrent(0x200, 0x0)", "DeleteGLContext(0x300)"}, release, destroy,
             unregister}),
       "Unable to activate OpenGL rendering context"},
  };
  for (const Case& c : cases) {
    SetUp();
    Fail(c.step);
    EXPECT_EQ(RunDemo(), 0) << c.step;
    EXPECT_EQ(Calls(), Join({Prefix(FullscreenOpen, c.stepsTaken), c.teardown, Box(c.message)})) << c.step;
  }
}

TEST_F(DemoWindow, FailedSetUpAfterARefusedSwitchLeavesTheDisplayAlone) {
  platform_double::SetDisplayChangeResult(DisplayChangeFailed);
  Fail("GetWindowDevice");
  EXPECT_FALSE(OpenDemoWindow(800, 600, true, 32));
  EXPECT_EQ(CallsStartingWith("ChangeDisplayMode"), Lines{"ChangeDisplayMode(156, 0x1c0000, 800x600x32, 4)"});
  EXPECT_EQ(CallsStartingWith("ShowMessageBox"),
            Join({Box("Unable to switch to fullscreen!"), Box("Unable to get a device context!")}));
}

TEST_F(DemoWindow, EachFailedReleaseIsReportedAndTheLaterStepsStillRun) {
  struct Case {
    const char* step;
    std::size_t failingLine;  // index in ReleaseAll
    const char* message;
  } cases[] = {
      {"DetachGLContext", 0, "Release of DC and RC failed!"},
      {"DeleteGLContext", 1, "Release of rendering context failed!"},
      {"ReleaseWindowDevice", 2, "Release of device context failed!"},
      {"DestroyDemoWindow", 3, "Unable to destroy window!"},
      {"UnregisterWindowClass", 4, "Unable to unregister window class!"},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(OpenDemoWindow(800, 600, false, 32));
    const std::size_t opened = Calls().size();
    Fail(c.step);
    CloseDemoWindow(false);
    Lines expected = ReleaseAll;
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.failingLine) + 1, Box(c.message)[0]);
    EXPECT_EQ(Lines(Calls().begin() + static_cast<std::ptrdiff_t>(opened), Calls().end()), expected) << c.step;
  }
}

TEST_F(DemoWindow, FullscreenTeardownRestoresTheDisplayFirst) {
  ASSERT_TRUE(OpenDemoWindow(800, 600, true, 32));
  const std::size_t opened = Calls().size();
  CloseDemoWindow(true);
  const Lines teardown(Calls().begin() + static_cast<std::ptrdiff_t>(opened), Calls().end());
  EXPECT_EQ(teardown, Join({{"ChangeDisplayMode(null, 0)", "ShowMouseCursor(true)"}, ReleaseAll}));
}

TEST_F(DemoWindow, ProcedureTurnsMessagesIntoKeysAndQuitRequests) {
  struct Case {
    std::uint32_t message;
    std::uintptr_t wParam;
    int key;        // entry of Keys to look at afterwards, -1 for none
    int keyValue;
    Lines calls;
  } cases[] = {
      {MsgKeyDown, 65, 65, 1, {}},
      {MsgKeyDown, 65, 65, 1, {}},  // repeated key-down leaves it set
      {MsgKeyUp, 65, 65, 0, {}},
      {MsgKeyDown, 255, 255, 1, {}},
      {MsgKeyDown, 256, -1, 0, {}},  // outside the table: ignored
      {MsgKeyDown, ~std::uintptr_t{0}, -1, 0, {}},
      {MsgSysKeyDown, 65, 65, 0, {"DefaultWindowProc(0x104, 65)"}},  // with Alt: default handling
      {MsgClose, 0, -1, 0, {"PostQuitMessage(0)"}},
      {MsgCreate, 0, -1, 0, {}},
      {0x0200, 7, -1, 0, {"DefaultWindowProc(0x200, 7)"}},
  };
  for (const Case& c : cases) {
    const std::size_t before = Calls().size();
    EXPECT_EQ(DemoWindowProc(0x100, c.message, c.wParam, 0), 0);
    if (c.key >= 0) {
      EXPECT_EQ(Keys[c.key], c.keyValue) << c.message << " " << c.wParam;
    }
    EXPECT_EQ(Lines(Calls().begin() + static_cast<std::ptrdiff_t>(before), Calls().end()), c.calls);
  }
  int set = 0;
  for (std::uint8_t key : Keys) set += key;
  EXPECT_EQ(set, 1) << "only key 255 is still down";
}

TEST_F(DemoWindow, TimerWritesRateAndTimeIntoTheCaption) {
  WindowHandle = 0x100;
  struct Case {
    std::uintptr_t timer;
    std::int32_t frames, elapsed;
    Lines calls;
    std::int32_t framesAfter;
  } cases[] = {
      {1, 6, 12345, {"SetWindowCaption(0x100, \"64K Demo   [60 FPS]   Time = 12345\")"}, 0},
      {1, 0, 0, {"SetWindowCaption(0x100, \"64K Demo   [0 FPS]   Time = 0\")"}, 0},
      {2, 6, 12345, {}, 6},
  };
  for (const Case& c : cases) {
    FrameCount = c.frames;
    ElapsedMs = c.elapsed;
    const std::size_t before = Calls().size();
    EXPECT_EQ(DemoWindowProc(0x100, MsgTimer, c.timer, 0), 0);
    EXPECT_EQ(Lines(Calls().begin() + static_cast<std::ptrdiff_t>(before), Calls().end()), c.calls);
    EXPECT_EQ(FrameCount, c.framesAfter);
  }
}
