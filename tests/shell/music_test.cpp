// The music requests in their order, with their flags, on every path through StartMusic and
// StopMusic, and where the run places them.
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace {

// The double hands out device id 0x10007 from a successful open; only its low half is kept.
const std::string Open = R"(SendMusicRequest(0, 0x803, 0x2200, "sequencer", "music.mid"))";
const std::string Status = "SendMusicRequest(7, 0x814, 0x100, 0x4003)";
const std::string Play = "SendMusicRequest(7, 0x806, 0x1)";
const std::string Close = "SendMusicRequest(7, 0x804, 0x0, null)";
const std::string CloseNone = "SendMusicRequest(0, 0x804, 0x0, null)";

using Music = ShellTest;

TEST_F(Music, EachPathEndsWithTheClosesItOwes) {
  struct Case {
    const char* name;
    std::uint32_t failingCommand;  // 0: none fails
    std::uintptr_t port;
    std::uint16_t deviceAfterStart;
    std::vector<std::string> startCalls;
  } cases[] = {
      {"plays", 0, 0xFFFF, 7, {Open, Status, Play}},
      {"open fails", MusicOpen, 0xFFFF, 0, {Open}},
      {"status fails", MusicStatus, 0xFFFF, 7, {Open, Status, Close}},
      {"a specific port", 0, 0, 7, {Open, Status, Close}},
      {"another port", 0, 0xFFFE, 7, {Open, Status, Close}},
      {"mapper only in the high half", 0, 0xFFFF0000, 7, {Open, Status, Close}},
      {"mapper in the low half", 0, 0x1FFFF, 7, {Open, Status, Play}},
      {"play fails", MusicPlay, 0xFFFF, 7, {Open, Status, Play, Close}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.failingCommand != 0) platform_double::SetMusicResult(c.failingCommand, 263);
    platform_double::SetMusicPort(c.port);

    StartMusic();
    EXPECT_EQ(platform_double::Calls(), c.startCalls);
    EXPECT_EQ(MusicDevice, c.deviceAfterStart);

    // StopMusic closes whatever id is kept, also one closed already or none at all.
    StopMusic();
    std::vector<std::string> all = c.startCalls;
    all.push_back(c.deviceAfterStart == 0 ? CloseNone : Close);
    EXPECT_EQ(platform_double::Calls(), all);
  }
}

TEST_F(Music, AFailingCloseIsNotLookedAt) {
  platform_double::SetMusicResult(MusicStatus, 263);
  platform_double::SetMusicResult(MusicClose, 263);
  StartMusic();
  StopMusic();
  EXPECT_EQ(platform_double::Calls(), (std::vector<std::string>{Open, Status, Close, Close}));
}

TEST_F(Music, StartsAfterTheWindowAndStopsAfterItIsGone) {
  platform_double::SetTick(0, 10);
  platform_double::QueueMessage(MsgKeyDown, KeyEscape);
  RunDemo();

  const auto& calls = platform_double::Calls();
  auto at = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  ASSERT_GE(at(Open), 0);
  EXPECT_GT(at(Open), at("MakeGLContextCurrent("));
  EXPECT_EQ(at(Status), at(Open) + 1);
  EXPECT_EQ(at(Play), at(Open) + 2);
  EXPECT_EQ(at("ReadTickCount()"), at(Play) + 1);  // the clock starts as the music does
  EXPECT_GT(at(Close), at("UnregisterWindowClass("));
  EXPECT_EQ(calls.back(), Close);
}

}  // namespace
