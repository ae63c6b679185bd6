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

TEST(CaptureOptions, VideoQualityByPresetAndCrf) {
  CaptureOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"video", "a.mp4"}, options, error));
  EXPECT_EQ(options.preset, "veryfast");
  EXPECT_EQ(options.crf, 18);
  ASSERT_TRUE(Parse({"video", "a.mp4", "--preset", "medium", "--crf", "0"}, options, error)) << error;
  EXPECT_EQ(options.preset, "medium");
  EXPECT_EQ(options.crf, 0);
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
      // Digits only: strtol would take a sign and leading spaces.
      {"sheet", "s.png", "--size", " 800x 600"},
      {"sheet", "s.png", "--size", "+800x+600"},
      {"sheet", "s.png", "--from", " 12"},
      {"sheet", "s.png", "--count", "+3"},
      // A single frame or a stretch, never both: one of them would be dropped.
      {"frames", "dir", "--at", "5000", "--from", "1000"},
      {"sheet", "s.png", "--to", "9000", "--at", "5000"},
      // H.264 with colour at half size has no odd sides.
      {"video", "a.mp4", "--size", "801x600"},
      {"video", "a.mp4", "--size", "800x601"},
      {"video", "a.mp4", "--preset", "fastest"},
      {"video", "a.mp4", "--preset"},
      {"video", "a.mp4", "--crf", "52"},
  };
  for (const auto& args : cases) {
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << (args.size() > 2 ? args[2] : "(short)");
    EXPECT_FALSE(error.empty());
  }
}

TEST(CaptureOptions, RefusesASheetTooLargeToHoldAndSaysWhatFits) {
  struct Case {
    std::vector<const char*> args;
    const char* most;  // the most frames the message offers
  } cases[] = {
      // 32404 x 81964 pixels, about 8 GB: memory.
      {{"sheet", "s.png", "--size", "320x8192", "--count", "1000", "--columns", "100"}, "at most 100 frames"},
      // 24 x 1065484 pixels: past libpng's million a side.
      {{"sheet", "s.png", "--size", "16x8192", "--count", "130", "--columns", "1"}, "at most 122 frames"},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.args[3];
    EXPECT_NE(error.find(c.most), std::string::npos) << error;
  }
  // The largest offered is accepted, and so are frames or a video of the same size.
  for (std::vector<const char*> args :
       {std::vector<const char*>{"sheet", "s.png", "--size", "16x8192", "--count", "122", "--columns", "1"},
        {"frames", "dir", "--size", "320x8192", "--count", "1000", "--columns", "100"}}) {
    CaptureOptions options;
    std::string error;
    EXPECT_TRUE(Parse(args, options, error)) << error;
  }
}
