// The timeline: which scene a frame draws over the background, by the demo time alone.
#include <string>
#include <vector>

#include "effects/frame.h"
#include "tests/shell/shell_fixture.h"

using Timeline = ShellTest;

TEST_F(Timeline, ChoosesAtMostOneSceneByTheClock) {
  struct Case {
    std::int32_t t;
    const char* scene;  // nullptr: the background alone
  } cases[] = {
      {0, nullptr},        {499, nullptr},      {4000, nullptr},          {4001, "DrawBlobScene"},
      {21999, "DrawBlobScene"}, {22000, nullptr}, {22001, "DrawTentacleScene"},
      {41999, "DrawTentacleScene"}, {42000, nullptr}, {43000, nullptr}, {44000, nullptr},
      {44001, "DrawFinaleScene"}, {68000, "DrawFinaleScene"}, {68001, "DrawFinaleScene"},
      {2147483647, "DrawFinaleScene"},
  };
  for (const Case& c : cases) {
    SetUp();
    RenderFrame(c.t);
    const std::string at = "(" + std::to_string(c.t) + ")";
    std::vector<std::string> expected = {"DrawWaveBackground" + at};
    if (c.scene != nullptr) expected.push_back(c.scene + at);
    EXPECT_EQ(platform_double::Calls(), expected) << "t = " << c.t;
  }
}
