// The recorder's command line and the clock values of its frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_options.h"

namespace {

bool Parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
  args.insert(args.begin(), "demo-capture");
  return ParseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

std::vector<std::int32_t> Times(const CaptureOptions& options) {
  std::vector<std::int32_t> times;
  for (std::int32_t i = 0; i < options.count; ++i) times.push_back(FrameTime(options, i));
  return times;
}

}  // namespace

TEST(CaptureOptions, SpacesFramesEvenlyOverTheStretch) {
  struct Case {
    std::vector<const char*> args;
    std::vector<std::int32_t> times;
  } cases[] = {
      {{"video", "a.mp4", "--from", "1000", "--to", "1100", "--fps", "30"}, {1000, 1033, 1067, 1100}},
      {{"frames", "dir", "--from", "0", "--to", "99", "--fps", "10"}, {0}},
      {{"frames", "dir", "--at", "12000"}, {12000}},
      {{"sheet", "s.png", "--from", "4000", "--to", "5000", "--count", "3"}, {4000, 4500, 5000}},
      {{"sheet", "s.png", "--from", "0", "--to", "1000", "--count", "4"}, {0, 333, 667, 1000}},
      {{"sheet", "s.png", "--at", "50000"}, {50000}},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(Times(options), c.times) << c.args[0] << " " << c.args[2];
  }
}

TEST(CaptureOptions, WholeRunByDefault) {
  CaptureOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"video", "run.mp4"}, options, error));
  EXPECT_EQ(options.count, 68001 * 30 / 1000 + 1);
  EXPECT_EQ(FrameTime(options, options.count - 1), 68000);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
}

TEST(CaptureOptions, RefusesWhatItCannotRecord) {
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"sheet"},
      {"movie", "a.mp4"},
      {"sheet", ""},
      {"sheet", "s.png", "--size", "800"},
      {"sheet", "s.png", "--size", "8x600"},
      {"sheet", "s.png", "--size", "800x600x32"},
      {"sheet", "s.png", "--size"},
      {"sheet", "s.png", "--from", "-5"},
      {"sheet", "s.png", "--from", "12abc"},
      {"sheet", "s.png", "--from", "2000", "--to", "1000"},
      {"sheet", "s.png", "--to", "99999999999999999999"},
      {"video", "a.mp4", "--fps", "0"},
      {"sheet", "s.png", "--count", "0"},
      {"sheet", "s.png", "--colour", "red"},
      {"video", "a.mp4", "--to", "600000", "--fps", "240"},
  };
  for (const auto& args : cases) {
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << (args.size() > 2 ? args[2] : "(short)");
    EXPECT_FALSE(error.empty());
  }
}
