// The demo's own loop, scenes and timeline on the null port: the run goes from its start to
// its end on a clock that only the frames move, and the scaled picture takes the size the
// port gives as the window shows.
#include <gtest/gtest.h>

#include "context/picture.h"
#include "effects/timeline.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

TEST(NullPort, RunsTheWholeDemoToItsEnd) {
  struct Case {
    const char* what;
    DemoScreen screen;
    float scale;  // the picture's, as the run ends
  } cases[] = {
      {"as made", {ScreenUse::AsMade, 800, 600}, 1.0f},
      {"in a window of 1200 x 750", {ScreenUse::Window, 1200, 750}, 1.25f},
  };
  for (const Case& c : cases) {
    const std::uint32_t start = ReadTicks();
    EXPECT_EQ(RunDemo(c.screen), 1) << c.what;
    // Every frame moved the clock by its period; the run ended just past its last frame.
    const std::uint32_t ran = ReadTicks() - start;
    EXPECT_GT(ran, static_cast<std::uint32_t>(RunEndMs)) << c.what;
    EXPECT_LT(ran, static_cast<std::uint32_t>(RunEndMs) + 1000u) << c.what;
    EXPECT_EQ(Picture.scale, c.scale) << c.what;
  }
}
