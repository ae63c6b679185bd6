// The soundtrack calls in their order on every path through StartMusic and StopMusic, and
// where the run places them.
#include <string>
#include <vector>

#include "tests/support/shell_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string Open = "OpenSoundtrack(\"music.mid\")";
const std::string Play = "PlaySoundtrack()";
const std::string Close = "CloseSoundtrack()";

using Music = ShellTest;

TEST_F(Music, EachPathEndsWithTheClosesItOwes) {
  struct Case {
    const char* name;
    const char* failing;  // nullptr: none fails
    Lines startCalls;
  } cases[] = {
      {"plays", nullptr, {Open, Play}},
      {"open fails", "OpenSoundtrack", {Open}},
      {"play fails", "PlaySoundtrack", {Open, Play, Close}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.failing != nullptr) platform_double::Fail(c.failing);
    StartMusic();
    EXPECT_EQ(platform_double::Calls(), c.startCalls);
    // StopMusic closes whatever is open, also nothing at all.
    StopMusic();
    Lines all = c.startCalls;
    all.push_back(Close);
    EXPECT_EQ(platform_double::Calls(), all);
  }
}

TEST_F(Music, StartsAfterTheWindowAndStopsAfterItIsGone) {
  platform_double::SetTick(0, 10);
  platform_double::QueueKey(true, KeyEscape);
  RunDemo();

  const auto& calls = platform_double::Calls();
  auto at = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  ASSERT_GE(at(Open), 0);
  // The synth is made ahead, while the window opens, in the seam's sight.
  EXPECT_EQ(calls.front(), "PreloadSoundtrack()");
  EXPECT_LT(at("PreloadSoundtrack()"), at("StartVideo()"));
  EXPECT_GT(at(Open), at("InitRenderState()"));
  EXPECT_EQ(at(Play), at(Open) + 1);
  EXPECT_EQ(at("ReadTicks()"), at(Play) + 1);  // the clock starts as the music does
  EXPECT_GT(at(Close), at("StopVideo()"));
  EXPECT_EQ(calls.back(), Close);
}

}  // namespace
