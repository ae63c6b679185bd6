// What the demo's command line makes of its arguments: the use of the screen and the window's
// size, each spelling of an option against the same result. The messages and exit codes are
// held end to end (tests/e2e/command_line.sh).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace {

struct Read {
  int code;
  DemoScreen screen;
};

Read ReadWords(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("demo64k")};
  for (std::string& word : words) argv.push_back(word.data());
  Read read{};
  testing::internal::CaptureStderr();
  read.code = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), read.screen);
  testing::internal::GetCapturedStderr();
  return read;
}

TEST(CommandLine, EachSpellingGivesTheSameScreen) {
  struct Row {
    std::vector<std::string> words;
    ScreenUse use;
    std::int32_t width, height;
    std::int32_t screen = 0;
  };
  const Row rows[] = {
      {{}, ScreenUse::AsMade, 800, 600},
      {{"--screen"}, ScreenUse::Screen, 800, 600},
      {{"--window"}, ScreenUse::Window, 800, 600},
      {{"--window", "1024x768"}, ScreenUse::Window, 1024, 768},
      {{"--window=1024x768"}, ScreenUse::Window, 1024, 768},
      {{"--window=16384x1"}, ScreenUse::Window, 16384, 1},
      // A later use of the screen wins; a size given before stays.
      {{"--window=640x480", "--screen"}, ScreenUse::Screen, 640, 480},
      {{"--screen", "--window", "--screen"}, ScreenUse::Screen, 800, 600},
      {{"--window", "--screen"}, ScreenUse::Screen, 800, 600},
      // The screen's number, 1 the first, for either use.
      {{"--screen=2"}, ScreenUse::Screen, 800, 600, 1},
      {{"--screen", "3"}, ScreenUse::Screen, 800, 600, 2},
      {{"--screen", "1", "--window", "640x480"}, ScreenUse::Window, 640, 480, 0},
      {{"--window", "--screen=2"}, ScreenUse::Screen, 800, 600, 1},
      {{"--screen=2", "--window"}, ScreenUse::Window, 800, 600, 1},
  };
  for (const Row& row : rows) {
    const Read read = ReadWords(row.words);
    const std::string words = testing::PrintToString(row.words);
    EXPECT_EQ(read.code, -1) << words;
    EXPECT_EQ(read.screen.use, row.use) << words;
    EXPECT_EQ(read.screen.width, row.width) << words;
    EXPECT_EQ(read.screen.height, row.height) << words;
    EXPECT_EQ(read.screen.screen, row.screen) << words;
  }
}

TEST(CommandLine, RefusesWhatIsNoOption) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"extra"},
           {"--window", "800x600", "extra"},
           {"--window="},
           {"--window=800x600x1"},
           {"--screen=1x1"},
           {"--screen=0"},
           {"--screen", "two"},
           {"--screen=99999"},
           {"--help=yes"},
           {"--windowx"},
           {"--win"},
           {"-"},
           {"--"},
           {"--a-very-long-option-name"},
       })
    EXPECT_EQ(ReadWords(words).code, 2) << testing::PrintToString(words);
}

}  // namespace
