// The timeline: which scene a frame draws over the background, by the demo time alone, and
// the scene's own time it hands over.
#include <string>
#include <vector>

#include "effects/timeline.h"
#include "tests/support/shell_fixture.h"

using Timeline = ShellTest;

TEST_F(Timeline, ChoosesAtMostOneSceneByTheClock) {
  struct Case {
    std::int32_t t;
    const char* scene;  // nullptr: the background alone
    std::int32_t u;     // the scene's own time
  } cases[] = {
      {0, nullptr, 0},
      {499, nullptr, 0},
      {4000, nullptr, 0},
      {4001, "DrawBlobScene", 1},
      {21999, "DrawBlobScene", 17999},
      {22000, nullptr, 0},
      {22001, "DrawTentacleScene", 1},
      {41999, "DrawTentacleScene", 19999},
      {42000, nullptr, 0},
      {43000, nullptr, 0},
      {44000, nullptr, 0},
      {44001, "DrawFinaleScene", 1},
      {68000, "DrawFinaleScene", 24000},
      {68001, "DrawFinaleScene", 24001},
      {2147483647, "DrawFinaleScene", 2147439647},
  };
  for (const Case& c : cases) {
    SetUp();
    RenderFrame(c.t);
    const std::string at = "(" + std::to_string(c.t) + ")";
    const std::string times = "(" + std::to_string(c.u) + ", " + std::to_string(c.t) + ")";
    // The scene before the background, which then fails the depth test where the scene
    // stands; the finale's credits over both.
    std::vector<std::string> expected;
    if (c.scene != nullptr) expected.push_back(c.scene + times);
    expected.push_back("DrawWaveBackground" + at);
    if (c.scene != nullptr && std::string(c.scene) == "DrawFinaleScene")
      expected.push_back("DrawCredits" + times);
    EXPECT_EQ(platform_double::Calls(), expected) << "t = " << c.t;
  }
}
