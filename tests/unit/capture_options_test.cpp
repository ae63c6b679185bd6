// The recorder's command line and the clock values of its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "capture/options.h"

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
      {{"video", "a.mp4", "--from", "1000", "--to", "1100", "--fps", "30"},
       {1000, 1033, 1067, 1100}},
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

TEST(CaptureOptions, PlacesFramesOnTheRatesGridFromZero) {
  struct Case {
    std::vector<const char*> args;
    long long firstIndex;  // what the first file is named for
    std::vector<std::int32_t> times;
  } cases[] = {
      // Exact times 0, 16.68, 33.37 ms: the nearest millisecond of each.
      {{"frames", "dir", "--to", "50", "--fps", "60000/1001"}, 0, {0, 17, 33}},
      // The first frame at or after --from: 150 frames of 1001/30 ms is 5005 ms.
      {{"frames", "dir", "--from", "5000", "--to", "5100", "--fps", "30000/1001"},
       150,
       {5005, 5038, 5072}},
      {{"video", "a.mp4", "--from", "10", "--to", "100", "--fps", "24000/1001"}, 1, {42, 83}},
      {{"frames", "dir", "--from", "2000", "--to", "2100", "--fps", "20"}, 40, {2000, 2050, 2100}},
      // A frame at every millisecond, each file named for it.
      {{"frames", "dir", "--at", "29201", "--fps", "1000"}, 29201, {29201}},
      {{"frames", "dir", "--at", "12000"}, 360, {12000}},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(FrameIndex(options, 0), c.firstIndex) << c.args[3];
    EXPECT_EQ(Times(options), c.times) << c.args[3];
  }
}

TEST(CaptureOptions, TheSoundSpansTheFramesExactTimes) {
  struct Case {
    std::vector<const char*> args;
    long long first;
    long long last;
  } cases[] = {
      // Frames 30 to 33 at 30 a second: 1000 ms to the end of the last, 1133.3 ms.
      {{"video", "a.mp4", "--from", "1000", "--to", "1100", "--fps", "30"}, 44100, 49980},
      // Frames 150 to 152 at 29.97: 150 * 1001 / 30000 s to 153 * 1001 / 30000 s.
      {{"audio", "a.wav", "--from", "5000", "--to", "5100", "--fps", "30000/1001"}, 220721, 225135},
      {{"video", "a.mkv", "--at", "2000"}, 88200, 89670},
      {{"audio", "a.wav"}, 0, 2041 * 1470},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    long long first = 0;
    long long last = 0;
    SoundSpan(options, 44100, first, last);
    EXPECT_EQ(first, c.first) << c.args[1] << " " << c.args[3];
    EXPECT_EQ(last, c.last) << c.args[1] << " " << c.args[3];
  }
}

TEST(CaptureOptions, TheExtensionPicksTheFormat) {
  struct Case {
    std::vector<const char*> args;
    const char* extension;
  } cases[] = {
      {{"video", "a.mp4"}, ".mp4"},
      {{"video", "dir.d/TAKE.WebM"}, ".webm"},
      {{"video", "a.mkv"}, ".mkv"},
      {{"video", "a.mov"}, ".mov"},
      {{"audio", "a.wav"}, ".wav"},
      {{"audio", "a.flac"}, ".flac"},
      {{"audio", "a.opus"}, ".opus"},
      // Sides of any length where colour is kept whole; half width only for 4:2:2.
      {{"video", "a.mkv", "--size", "801x601"}, ".mkv"},
      {{"video", "a.mp4", "--size", "801x601", "--crf", "0"}, ".mp4"},
      {{"video", "a.mov", "--size", "800x601"}, ".mov"},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    ASSERT_NE(options.format, nullptr);
    EXPECT_STREQ(options.format->extension, c.extension);
  }
}

TEST(CaptureOptions, VideoQualityByPresetAndCrf) {
  CaptureOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"video", "a.mp4"}, options, error));
  EXPECT_EQ(options.preset, "veryfast");
  EXPECT_EQ(options.crf, 18);
  ASSERT_TRUE(Parse({"video", "a.mp4", "--preset", "medium", "--crf", "0"}, options, error))
      << error;
  EXPECT_EQ(options.preset, "medium");
  EXPECT_EQ(options.crf, 0);
  EXPECT_FALSE(options.tuned);
  // From HD up a faster preset by default, and still the one asked for, as x264 has it.
  CaptureOptions hd;
  ASSERT_TRUE(Parse({"video", "a.mp4", "--size", "1920x1080"}, hd, error));
  EXPECT_EQ(hd.preset, "ultrafast");
  EXPECT_TRUE(hd.tuned);
  CaptureOptions given;
  ASSERT_TRUE(
      Parse({"video", "a.mp4", "--size", "3840x2160", "--preset", "ultrafast"}, given, error));
  EXPECT_EQ(given.preset, "ultrafast");
  EXPECT_FALSE(given.tuned);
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
      // A kind of file that the extension does not name, or no extension at all.
      {"video", "a.avi"},
      {"video", "mp4"},
      {"video", "dir.mp4/clip"},
      {"audio", "a.mp3"},
      {"audio", "a.mp4"},
      // x264's settings where x264 is not the encoder.
      {"video", "a.webm", "--crf", "20"},
      {"video", "a.mkv", "--preset", "fast"},
      {"video", "a.webm", "--size", "800x601"},
      {"video", "a.mov", "--size", "801x600"},
      // Rates: whole numbers or N/D, from 1 to 1000 frames a second.
      {"video", "a.mp4", "--fps", "30000/0"},
      {"video", "a.mp4", "--fps", "0/1"},
      {"video", "a.mp4", "--fps", "1/2"},
      {"video", "a.mp4", "--fps", "1001"},
      {"video", "a.mp4", "--fps", "30/"},
      {"video", "a.mp4", "--fps", "/1"},
      {"video", "a.mp4", "--fps", "29.97"},
      // No frame at 30 a second between 1001 and 1010 ms.
      {"frames", "dir", "--from", "1001", "--to", "1010"},
      // A file named for a frame's place must be that frame: 29201 ms is none at 30 a second.
      {"frames", "dir", "--at", "29201"},
      // The usual command line's own faults: an empty value after '=', a flag given a value,
      // a shortened name that fits several options, a word too many, options and no mode.
      {"sheet", "s.png", "--size="},
      {"sheet", "s.png", "--help=yes"},
      {"sheet", "s.png", "--c", "3"},
      {"video", "a.mp4", "b.mp4"},
      {"--size", "800x600"},
      {"sheet", "s.png", "-x"},
      // Music and none, or a soundtrack of nothing.
      {"video", "a.mp4", "--music", "m.mid", "--no-music"},
      {"video", "a.mp4", "--no-music", "--music", "m.mid"},
      {"audio", "a.wav", "--no-music"},
      {"video", "a.mp4", "--music", ""},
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
      {{"sheet", "s.png", "--size", "320x8192", "--count", "1000", "--columns", "100"},
       "at most 100 frames"},
      // 24 x 1065484 pixels: past libpng's million a side.
      {{"sheet", "s.png", "--size", "16x8192", "--count", "130", "--columns", "1"},
       "at most 122 frames"},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.args[3];
    EXPECT_NE(error.find(c.most), std::string::npos) << error;
  }
  // The largest offered is accepted, and so are frames or a video of the same size.
  for (std::vector<const char*> args :
       {std::vector<const char*>{"sheet", "s.png", "--size", "16x8192", "--count", "122",
                                 "--columns", "1"},
        {"frames", "dir", "--size", "320x8192", "--count", "1000", "--columns", "100"}}) {
    CaptureOptions options;
    std::string error;
    EXPECT_TRUE(Parse(args, options, error)) << error;
  }
}

// `--name=value` is `--name value`, for every option of the table, wherever it stands.
TEST(CaptureOptions, TakesAValueAfterAnEqualsSignOrAsTheNextWord) {
  auto fields = [](const CaptureOptions& o) {
    return std::tie(o.width, o.height, o.fromMs, o.toMs, o.single, o.rateNumerator,
                    o.rateDenominator, o.firstIndex, o.count, o.columns, o.music, o.preset, o.crf,
                    o.output);
  };
  // A value for each option that differs from its default, in a mode it matters to.
  struct Value {
    std::string name, value;
    const char* mode;
    const char* output;
  };
  const std::vector<Value> values = {
      {"--size", "1280x720", "video", "a.mp4"},  {"--from", "1000", "video", "a.mp4"},
      {"--to", "2000", "video", "a.mp4"},        {"--at", "1500", "video", "a.mp4"},
      {"--fps", "60000/1001", "video", "a.mp4"}, {"--count", "12", "sheet", "s.png"},
      {"--columns", "4", "sheet", "s.png"},      {"--music", "x.mid", "audio", "a.wav"},
      {"--preset", "medium", "video", "a.mp4"},  {"--crf", "23", "video", "a.mp4"}};
  for (const Value& v : values) {
    const std::string joined = v.name + "=" + v.value;
    CaptureOptions spaced;
    CaptureOptions equals;
    CaptureOptions first;
    CaptureOptions plain;
    std::string error;
    ASSERT_TRUE(Parse({v.mode, v.output, v.name.c_str(), v.value.c_str()}, spaced, error)) << error;
    ASSERT_TRUE(Parse({v.mode, v.output, joined.c_str()}, equals, error)) << error;
    ASSERT_TRUE(Parse({joined.c_str(), v.mode, v.output}, first, error)) << error;
    ASSERT_TRUE(Parse({v.mode, v.output}, plain, error)) << error;
    EXPECT_TRUE(fields(spaced) == fields(equals)) << joined;
    EXPECT_TRUE(fields(spaced) == fields(first)) << joined;
    EXPECT_FALSE(fields(spaced) == fields(plain)) << v.name << " changed nothing";
  }
  // Every option of the table with a value is in the list above.
  for (int i = 0; i < CaptureOptionCount; ++i) {
    const CaptureOption& row = CaptureOptionTable[i];
    if (row.kind == OptionValue::None) continue;
    bool listed = false;
    for (const Value& v : values) listed = listed || v.name == row.name;
    EXPECT_TRUE(listed) << row.name;
  }
  // A unique start of a name is the name; after "--" every word is a word.
  CaptureOptions shortened;
  std::string error;
  ASSERT_TRUE(Parse({"sheet", "s.png", "--col=3", "--cou", "9"}, shortened, error)) << error;
  EXPECT_EQ(shortened.columns, 3);
  EXPECT_EQ(shortened.count, 9);
  CaptureOptions dashed;
  ASSERT_TRUE(Parse({"sheet", "--", "-odd.png"}, dashed, error)) << error;
  EXPECT_EQ(dashed.output, "-odd.png");
}

// --help anywhere wins, and tells of the mode when the first word names one.
TEST(CaptureOptions, HelpForTheModeNamed) {
  struct Case {
    std::vector<const char*> args;
    bool modeGiven;
    CaptureMode mode;
  } cases[] = {
      {{"video", "--help"}, true, CaptureMode::Video},
      {{"--help", "audio"}, true, CaptureMode::Audio},
      {{"frames", "out", "--bogus", "-h"}, true, CaptureMode::Frames},
      {{"video", "a.avi", "--size=1", "--help"}, true, CaptureMode::Video},
      {{"--help"}, false, CaptureMode::Sheet},
      {{"movie", "--help"}, false, CaptureMode::Sheet},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << c.args[0] << ": " << error;
    EXPECT_TRUE(options.help) << c.args[0];
    EXPECT_EQ(options.modeGiven, c.modeGiven) << c.args[0];
    if (c.modeGiven) {
      EXPECT_EQ(options.mode, c.mode) << c.args[0];
    }
  }
}

// A mode's usage lists the options that matter to it and no other, and its example records.
TEST(CaptureOptions, EachModesUsageHasItsOptionsAndAnExampleThatParses) {
  for (CaptureMode mode :
       {CaptureMode::Frames, CaptureMode::Sheet, CaptureMode::Video, CaptureMode::Audio}) {
    const std::string usage = CaptureModeUsage(mode);
    const std::string name = CaptureModeName(mode);
    EXPECT_EQ(usage.rfind("usage: demo-capture " + name + " ", 0), 0u) << usage;
    for (int i = 0; i < CaptureOptionCount; ++i) {
      const CaptureOption& row = CaptureOptionTable[i];
      const bool matters = row.modes == 0 || (row.modes & ModeBit(mode)) != 0;
      const bool listed = usage.find(std::string("\n  ") + row.name + " ") != std::string::npos;
      EXPECT_EQ(listed, matters) << name << " " << row.name;
    }
    const std::string lead = "example:\n  demo-capture ";
    const std::size_t at = usage.find(lead);
    ASSERT_NE(at, std::string::npos) << usage;
    const std::size_t from = at + lead.size();
    const std::string rest = usage.substr(from, usage.find('\n', from) - from);
    std::vector<std::string> words;
    for (std::size_t from = 0; from < rest.size();) {
      const std::size_t end = std::min(rest.find(' ', from), rest.size());
      words.push_back(rest.substr(from, end - from));
      from = end + 1;
    }
    std::vector<const char*> args;
    for (const std::string& word : words) args.push_back(word.c_str());
    CaptureOptions options;
    std::string error;
    EXPECT_TRUE(Parse(args, options, error)) << rest << ": " << error;
    EXPECT_EQ(options.mode, mode) << rest;
  }
}

// What the usage and the README show as a default is what the recorder takes without it.
TEST(CaptureOptions, EveryDefaultShownIsTheDefault) {
  auto fields = [](const CaptureOptions& o) {
    return std::tie(o.width, o.height, o.fromMs, o.toMs, o.rateNumerator, o.rateDenominator,
                    o.firstIndex, o.count, o.columns, o.music, o.preset, o.crf);
  };
  for (const auto& [mode, output] : {std::pair{"sheet", "a.png"}, std::pair{"video", "a.mp4"}}) {
    CaptureOptions plain;
    std::string error;
    ASSERT_TRUE(Parse({mode, output}, plain, error)) << error;
    for (int i = 0; i < CaptureOptionCount; ++i) {
      const CaptureOption& row = CaptureOptionTable[i];
      if (*row.shown == '\0') continue;
      CaptureOptions given;
      ASSERT_TRUE(Parse({mode, output, row.name, row.shown}, given, error)) << error;
      EXPECT_TRUE(fields(given) == fields(plain)) << mode << " " << row.name << " " << row.shown;
    }
  }
}

// The recording guide's table of options is the recorder's own, row for row.
TEST(CaptureOptions, TheGuidesTableIsTheOptionTable) {
  std::ifstream readme(RESOURCES_DIR "/../docs/recording.md");
  ASSERT_TRUE(readme.good());
  // Its cells, trimmed: `--size WxH`, the help line, the default.
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t at = 1; at < line.size();) {
      std::size_t end = line.find('|', at);
      if (end == std::string::npos) break;
      std::string cell = line.substr(at, end - at);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      out.push_back(cell);
      at = end + 1;
    }
    return out;
  };
  std::vector<std::vector<std::string>> shown;
  for (std::string line; std::getline(readme, line);)
    if (line.rfind("| `--", 0) == 0) shown.push_back(cells(line));
  std::vector<std::vector<std::string>> table;
  for (int i = 0; i < CaptureOptionCount; ++i) {
    const CaptureOption& row = CaptureOptionTable[i];
    table.push_back(
        {std::string("`") + row.name + (*row.value != '\0' ? " " : "") + row.value + "`", row.help,
         row.shown});
  }
  EXPECT_EQ(shown, table);
}

// --no-music is a switch: it takes no value, and the option after it is read as one.
TEST(CaptureOptions, NoMusicTakesNoValue) {
  struct Case {
    std::vector<const char*> args;
    int noMusic;
    long rate;
  } cases[] = {
      {{"video", "a.mp4"}, 0, 30},
      {{"video", "a.mp4", "--no-music"}, 1, 30},
      {{"video", "a.mp4", "--no-music", "--fps", "10"}, 1, 10},
      {{"video", "a.mp4", "--fps", "10", "--no-music"}, 1, 10},
      {{"frames", "dir", "--no-music", "--at", "0"}, 1, 30},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(options.noMusic, c.noMusic) << c.args.size();
    EXPECT_EQ(options.rateNumerator, c.rate) << c.args.size();
    EXPECT_TRUE(options.music.empty());
  }
}

// A time is whole milliseconds however it is written; a bare number keeps meaning milliseconds.
TEST(CaptureOptions, TakesTimesAsEditorsWriteThem) {
  const std::pair<const char*, std::int32_t> taken[] = {
      {"12500", 12500},       {"0", 0},           {"12.5s", 12500},   {"12s", 12000},
      {"0.001s", 1},          {"250ms", 250},     {"00:12.5", 12500}, {"1:02.25", 62250},
      {"00:00:12.5", 12500},  {"0:01:02", 62000}, {"10:00", 600000},  {"00:00:00.001", 1},
      {"59:59.999", 3599999},
  };
  for (const auto& [text, ms] : taken) {
    for (const char* option : {"--to", "--at"}) {
      CaptureOptions options;
      std::string error;
      const bool parsed = Parse({"sheet", "s.png", option, text}, options, error);
      if (ms > 600000) {
        EXPECT_FALSE(parsed) << option << " " << text;
        continue;
      }
      ASSERT_TRUE(parsed) << option << " " << text << ": " << error;
      EXPECT_EQ(options.toMs, ms) << option << " " << text;
    }
  }
  // Past the longest stretch, finer than a millisecond, or no time at all: one line, naming
  // the forms a time takes.
  for (const char* text : {"12.5",   "12.5ms", "0.0005s", "12,5s",     "12 s",    "1.s", ".5s",
                           "-1s",    "12sec",  "1:60",    "1:60:00",   "1:2:3:4", "1:",  ":30",
                           "00:12s", "1e3",    "600001",  "10:00.001", "0x10",    ""}) {
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"sheet", "s.png", "--to", text}, options, error)) << text;
    EXPECT_NE(error.find("[HH:]MM:SS[.mmm]"), std::string::npos) << text << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << text;
  }
}

// A contact sheet is a PNG whatever it is called; a name that says another kind is refused.
TEST(CaptureOptions, ASheetsNameSaysPng) {
  for (const char* name : {"s.png", "S.PNG", "dir.jpg/sheet", "sheet", ".hidden", "a.b/s.Png"}) {
    CaptureOptions options;
    std::string error;
    EXPECT_TRUE(Parse({"sheet", name}, options, error)) << name << ": " << error;
  }
  for (const char* name : {"s.jpg", "s.png.gif", "s.", "dir/s.webp"}) {
    CaptureOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"sheet", name}, options, error)) << name;
    EXPECT_EQ(error.rfind("a contact sheet is a PNG", 0), 0u) << error;
  }
}

// A word of the user's in a message is shown on one line with no control byte.
TEST(CaptureOptions, AWordInAMessageIsPrintable) {
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"sheet", "s.png", "--bo\ngus"},
           {"mo\x1b[2Jvie", "a.mp4"},
           {"video", "a.mp4", "b\x7f.mp4"},
           {"sheet", "s.j\npg"},
       }) {
    CaptureOptions options;
    std::string error;
    ASSERT_FALSE(Parse(args, options, error));
    for (const char c : error)
      EXPECT_TRUE(static_cast<unsigned char>(c) >= ' ' && c != '\x7f') << error;
    EXPECT_NE(error.find('?'), std::string::npos) << error;
  }
}
