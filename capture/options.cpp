// Parses and checks the recorder's arguments from one table of options, prints the usage from
// the same table, and places its frames on the timeline.
#include "capture/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <getopt.h>
#include <strings.h>

namespace {

constexpr std::int32_t LongestMs = 10 * 60 * 1000;
constexpr std::int32_t MostFrames = 100000;
// A frame at every millisecond, the clock's own step.
constexpr long FastestRate = 1000;
constexpr int SheetThumbWidthMost = 320;
// libpng's own limit on either side, and what the recorder sets aside for a sheet's pixels.
constexpr long long SheetSideMost = 1000000;
constexpr long long SheetBytesMost = 1LL << 30;
constexpr long long HdPixels = 1920LL * 1080;

const char* const Presets[] = {"ultrafast", "superfast", "veryfast", "faster",   "fast",
                               "medium",    "slow",      "slower",   "veryslow", nullptr};

// Which modes an option matters to.
constexpr unsigned InFrames = ModeBit(CaptureMode::Frames);
constexpr unsigned InSheet = ModeBit(CaptureMode::Sheet);
constexpr unsigned InVideo = ModeBit(CaptureMode::Video);
constexpr unsigned InAudio = ModeBit(CaptureMode::Audio);
constexpr unsigned Pictures = InFrames | InSheet | InVideo;
constexpr unsigned Timed = InFrames | InVideo | InAudio;
constexpr unsigned Sound = InVideo | InAudio;

}  // namespace

const CaptureOption CaptureOptionTable[] = {
    {"--size", "WxH", OptionValue::Size, 16, 8192, nullptr, nullptr, nullptr,
     "output size in pixels, each 16 to 8192", "800x600", Pictures},
    {"--from", "TIME", OptionValue::Time, 0, LongestMs, &CaptureOptions::fromMs, nullptr, nullptr,
     "first clock value: milliseconds as a bare number, or 12.5s, 250ms, 01:02.5", "0", 0},
    {"--to", "TIME", OptionValue::Time, 0, LongestMs, &CaptureOptions::toMs, nullptr, nullptr,
     "last clock value, as --from; 68001 holds the last frame of a run", "68001", 0},
    {"--at", "TIME", OptionValue::Time, 0, LongestMs, nullptr, nullptr, nullptr,
     "a single frame at exactly that clock value", "", 0},
    {"--fps", "RATE", OptionValue::Rate, 1, FastestRate, nullptr, nullptr, nullptr,
     "frames per second of demo time, N or N/D such as 30000/1001", "30", Timed},
    {"--count", "N", OptionValue::Whole, 1, 1000, &CaptureOptions::count, nullptr, nullptr,
     "frames on a contact sheet", "24", InSheet},
    {"--columns", "N", OptionValue::Whole, 1, 100, &CaptureOptions::columns, nullptr, nullptr,
     "columns of a contact sheet", "6", InSheet},
    {"--music", "FILE", OptionValue::Name, 0, 0, nullptr, &CaptureOptions::music, nullptr,
     "the MIDI soundtrack of a video or of audio; without it music.mid in the current folder, "
     "else the tune installed with the recorder",
     "", Sound},
    {"--no-music", "", OptionValue::None, 0, 0, &CaptureOptions::noMusic, nullptr, nullptr,
     "a video without sound; else no music found, or none that plays, is an error", "", InVideo},
    {"--preset", "NAME", OptionValue::Choice, 0, 0, nullptr, &CaptureOptions::preset, Presets,
     "x264's speed against file size, for .mp4: ultrafast ... veryslow; from 1920x1080 up a tuned ultrafast unless given",
     "veryfast", InVideo},
    {"--crf", "N", OptionValue::Whole, 0, 51, &CaptureOptions::crf, nullptr, nullptr,
     "x264's constant quality, for .mp4: 0 lossless (in RGB), 18 near what the eye tells, 51 worst",
     "18", InVideo},
    {"--help", "", OptionValue::None, 0, 0, &CaptureOptions::help, nullptr, nullptr, "this text",
     "", 0},
    {"--version", "", OptionValue::None, 0, 0, &CaptureOptions::version, nullptr, nullptr,
     "the recorder's version", "", 0},
};
const int CaptureOptionCount = sizeof CaptureOptionTable / sizeof CaptureOptionTable[0];

namespace {

struct ModeRow {
  const char* name;
  CaptureMode mode;
  const char* output;
  const char* help;
  const char* example;  // a command line that records something useful, for the mode's --help
};

const ModeRow Modes[] = {
    {"frames", CaptureMode::Frames, "DIR",
     "one PNG per frame, named for its place on the timeline: frame-00150.png is frame 150 at "
     "--fps counted from 0 ms, so stretches recorded apart join up",
     "demo-capture frames shots --from=4000 --to=8000 --fps=60"},
    {"sheet", CaptureMode::Sheet, "FILE",
     "one PNG holding --count evenly spaced frames in a grid, each stamped with its time",
     "demo-capture sheet sheet.png --count=24 --columns=6"},
    {"video", CaptureMode::Video, "FILE",
     "a video with the soundtrack, encoded by ffmpeg; FILE's extension picks the kind:",
     "demo-capture video demo.mp4 --size=1920x1080 --fps=60"},
    {"audio", CaptureMode::Audio, "FILE",
     "the soundtrack alone, the very samples a video of the same stretch carries:",
     "demo-capture audio tune.flac"},
};

// Within 80 columns also where the manual page indents it by 7.
constexpr std::size_t UsageWidth = 72;
constexpr std::size_t HelpColumn = 16;

// Appends "  lead" and the text, wrapped at UsageWidth, later lines indented to HelpColumn.
void AppendWrapped(std::string& usage, const std::string& lead, const std::string& text) {
  std::string line = "  " + lead;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    if (line.size() < HelpColumn)
      line.resize(HelpColumn, ' ');
    else if (first)
      line += ' ';
    std::size_t end = text.size();
    if (line.size() + (end - at) > UsageWidth) {
      end = text.rfind(' ', at + (UsageWidth - line.size()));
      if (end == std::string::npos || end <= at) end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
    }
    line += text.substr(at, end - at);
    usage += line + "\n";
    line.clear();
    first = false;
    at = end < text.size() ? end + 1 : end;
  }
  if (first) usage += line + "\n";
}

void AppendFormats(std::string& usage, const MediaFormat* formats, int count) {
  for (int i = 0; i < count; ++i) {
    std::string line = std::string(HelpColumn + 2, ' ') + formats[i].extension;
    line.resize(HelpColumn + 9, ' ');
    usage += line + formats[i].summary + "\n";
  }
}

// A whole decimal number in [low, high] written in digits alone: no sign, no spaces.
bool ParseNumber(const char* text, long low, long high, long& value) {
  if (text == nullptr || *text == '\0') return false;
  for (const char* at = text; *at != '\0'; ++at)
    if (*at < '0' || *at > '9') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// The digits at text into value, reading past them; false when there are none or more
// than most.
bool ReadDigits(const char*& text, int most, long long& value) {
  const char* start = text;
  value = 0;
  while (*text >= '0' && *text <= '9' && text - start < most) value = value * 10 + (*text++ - '0');
  return text > start && !(*text >= '0' && *text <= '9');
}

// A clock value: whole milliseconds as a bare number; a number of seconds or milliseconds
// with its unit (12.5s, 250ms); or [HH:]MM:SS[.mmm] as video tools write it. Whatever is
// finer than a millisecond is refused, not rounded.
bool ParseTime(const char* text, long low, long high, long& ms) {
  if (text == nullptr) return false;
  long long parts[3] = {};
  int count = 0;
  for (;;) {
    if (!ReadDigits(text, 9, parts[count++])) return false;
    if (*text != ':') break;
    if (count == 3) return false;
    ++text;
  }
  const bool point = *text == '.';
  long long fraction = 0;  // thousandths of the last number
  if (point) {
    const char* start = ++text;
    if (!ReadDigits(text, 3, fraction)) return false;
    for (auto digits = text - start; digits < 3; ++digits) fraction *= 10;
  }
  long long value = 0;
  if (count > 1) {  // [HH:]MM:SS[.mmm]: the seconds, and minutes after hours, below 60
    if (*text != '\0' || parts[count - 1] > 59 || (count == 3 && parts[1] > 59)) return false;
    for (int i = 0; i < count; ++i) value = value * 60 + parts[i];
    value = value * 1000 + fraction;
  } else if (std::strcmp(text, "s") == 0) {
    value = parts[0] * 1000 + fraction;
  } else if (!point && (*text == '\0' || std::strcmp(text, "ms") == 0)) {
    value = parts[0];
  } else {
    return false;
  }
  if (value < low || value > high) return false;
  ms = static_cast<long>(value);
  return true;
}

bool ParseSize(const char* text, long low, long high, int& width, int& height) {
  if (text == nullptr) return false;
  const char* x = std::strchr(text, 'x');
  if (x == nullptr) return false;
  long w = 0;
  long h = 0;
  const std::string left(text, static_cast<std::size_t>(x - text));
  if (!ParseNumber(left.c_str(), low, high, w) || !ParseNumber(x + 1, low, high, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// N or N/D frames a second, from low to high.
bool ParseRate(const char* text, long low, long high, long& numerator, long& denominator) {
  if (text == nullptr) return false;
  const char* slash = std::strchr(text, '/');
  const std::string top = slash == nullptr ? std::string(text) : std::string(text, slash);
  long n = 0;
  long d = 1;
  if (!ParseNumber(top.c_str(), 1, 10000000, n)) return false;
  if (slash != nullptr && !ParseNumber(slash + 1, 1, 100000, d)) return false;
  if (n < low * d || n > high * d) return false;
  numerator = n;
  denominator = d;
  return true;
}

// What an option takes, for the message that refuses its value.
std::string Takes(const CaptureOption& row) {
  const std::string range = std::to_string(row.low) + " to " + std::to_string(row.high);
  switch (row.kind) {
    case OptionValue::Size: return "WIDTHxHEIGHT, each " + range;
    case OptionValue::Time:
      return "a time from " + range + " ms: milliseconds, or with a unit (12.5s, 250ms), or " +
             "[HH:]MM:SS[.mmm]";
    case OptionValue::Rate:
      return "frames per second from " + range + ", a whole number or N/D such as 30000/1001";
    case OptionValue::Whole: return "a whole number from " + range;
    case OptionValue::Name: return "a file";
    case OptionValue::Choice: {
      std::string list;
      for (const char* const* at = row.choices; *at != nullptr; ++at)
        list += std::string(list.empty() ? "" : at[1] == nullptr ? " or " : ", ") + *at;
      return list;
    }
    case OptionValue::None: break;
  }
  return "no value";
}

// Reads one option's value into options; false when the value is not one it takes.
bool TakeValue(const CaptureOption& row, const char* value, CaptureOptions& options) {
  long number = 0;
  switch (row.kind) {
    case OptionValue::Size:
      return ParseSize(value, row.low, row.high, options.width, options.height);
    case OptionValue::Rate:
      return ParseRate(value, row.low, row.high, options.rateNumerator, options.rateDenominator);
    case OptionValue::Time:
    case OptionValue::Whole:
      if (!(row.kind == OptionValue::Time ? ParseTime : ParseNumber)(value, row.low, row.high,
                                                                     number))
        return false;
      if (row.number != nullptr) {
        options.*row.number = static_cast<int>(number);
      } else {  // --at
        options.fromMs = options.toMs = static_cast<std::int32_t>(number);
        options.single = true;
      }
      return true;
    case OptionValue::Name:
      if (value == nullptr || *value == '\0') return false;
      options.*row.text = value;
      return true;
    case OptionValue::Choice:
      for (const char* const* at = row.choices; value != nullptr && *at != nullptr; ++at)
        if (std::strcmp(value, *at) == 0) {
          options.*row.text = value;
          return true;
        }
      return false;
    case OptionValue::None: break;
  }
  return false;
}

bool Holds(const SheetLayout& layout) {
  return layout.width <= SheetSideMost && layout.height <= SheetSideMost &&
         layout.width * layout.height * 3 <= SheetBytesMost;
}

// A sheet whose picture could never be held or written is refused before anything renders,
// with the most frames that would fit at the same size and columns.
bool SheetFits(const CaptureOptions& options, std::string& error) {
  const SheetLayout asked =
      LayOutSheet(options.width, options.height, options.count, options.columns);
  if (Holds(asked)) return true;
  std::int32_t most = options.count - 1;
  while (most > 1 && !Holds(LayOutSheet(options.width, options.height, most, options.columns)))
    --most;
  error = "a contact sheet of " + std::to_string(options.count) + " frames would be " +
          std::to_string(asked.width) + "x" + std::to_string(asked.height) +
          " pixels; a sheet may be at most " + std::to_string(SheetSideMost) +
          " pixels a side and 1 GiB, which holds at most " + std::to_string(most) +
          " frames at this --size and --columns";
  return false;
}

// The exact time of frame index at the rate, in milliseconds, as the fraction top / bottom.
long long IndexTop(const CaptureOptions& options, long long index) {
  return index * 1000 * options.rateDenominator;
}

// Places the frames of the stretch on the rate's grid from 0 ms; false when none is on it.
bool PlaceFrames(CaptureOptions& options, std::string& error) {
  const long long bottom = options.rateNumerator;
  const long long perMs = 1000LL * options.rateDenominator;  // index = ms * bottom / perMs
  if (options.single) {
    options.count = 1;
    options.firstIndex = options.fromMs * bottom / perMs;
    // A frame file is named for its place; one between two places has no name of its own.
    if (options.mode == CaptureMode::Frames && (options.fromMs * bottom) % perMs != 0) {
      std::string rate = std::to_string(options.rateNumerator);
      if (options.rateDenominator != 1)
        rate.append("/").append(std::to_string(options.rateDenominator));
      error = "--at " + std::to_string(options.fromMs) + " is not the time of a frame at --fps " +
              rate + ", which names the files: --fps 1000 places a frame at every millisecond";
      return false;
    }
    return true;
  }
  const long long first = (options.fromMs * bottom + perMs - 1) / perMs;
  const long long last = options.toMs * bottom / perMs;
  if (last < first) {
    error = "no frame at this --fps lies from --from to --to";
    return false;
  }
  if (last - first + 1 > MostFrames) {
    error = "more than 100000 frames: shorten the stretch or lower --fps";
    return false;
  }
  options.firstIndex = first;
  options.count = static_cast<std::int32_t>(last - first + 1);
  return true;
}

bool CheckFormat(CaptureOptions& options, bool x264Given, std::string& error) {
  if (options.mode == CaptureMode::Sheet) {
    // A sheet is a PNG: a name that says otherwise would be a file that lies about its kind.
    const std::string& name = options.output;
    const std::size_t base = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot <= base || strcasecmp(name.c_str() + dot, ".png") == 0)
      return true;
    error = "a contact sheet is a PNG: its FILE ends in .png, not " + ShownText(name.substr(dot));
    return false;
  }
  if (options.mode == CaptureMode::Audio) {
    options.format = AudioFormatOf(options.output);
    if (options.format == nullptr) {
      error = "audio FILE ends in " + FormatList(AudioFormats, AudioFormatCount) +
              ", which picks its kind";
      return false;
    }
    return true;
  }
  if (options.mode != CaptureMode::Video) return true;
  options.format = VideoFormatOf(options.output);
  if (options.format == nullptr) {
    error = "video FILE ends in " + FormatList(VideoFormats, VideoFormatCount) +
            ", which picks its kind";
    return false;
  }
  const std::string extension = options.format->extension;
  if (x264Given && extension != ".mp4") {
    error = "--preset and --crf are x264's, for .mp4; a " + extension + " has settings of its own";
    return false;
  }
  // Colour at half the width (4:2:2), or half the width and height (4:2:0).
  const VideoColour colour = ColourOf(*options.format, options.crf);
  const bool halfWidth = colour != VideoColour::Rgb;
  const bool halfHeight = colour == VideoColour::Yuv420;
  if ((halfWidth && options.width % 2 != 0) || (halfHeight && options.height % 2 != 0)) {
    error = "a " + extension + " video needs an even " +
            (halfHeight ? "width and height" : "width") + " (its colour is kept at half size)";
    return false;
  }
  return true;
}

}  // namespace

namespace {

const ModeRow& RowOf(CaptureMode mode) {
  for (const ModeRow& row : Modes)
    if (row.mode == mode) return row;
  return Modes[0];
}

void AppendMode(std::string& usage, const ModeRow& mode) {
  AppendWrapped(usage, std::string(mode.name) + " " + mode.output, mode.help);
  if (mode.mode == CaptureMode::Video) AppendFormats(usage, VideoFormats, VideoFormatCount);
  if (mode.mode == CaptureMode::Audio) AppendFormats(usage, AudioFormats, AudioFormatCount);
}

// The options that matter to the modes of the mask, one line each.
void AppendOptions(std::string& usage, unsigned modes) {
  for (const CaptureOption& row : CaptureOptionTable) {
    if (row.modes != 0 && (row.modes & modes) == 0) continue;
    std::string help = row.help;
    if (*row.shown != '\0') help += std::string(" (default ") + row.shown + ")";
    AppendWrapped(usage, std::string(row.name) + (*row.value != '\0' ? " " : "") + row.value, help);
  }
}

// getopt_long's value for row i of the table: past every character a short option can be.
constexpr int FirstRowCode = 256;

// The options of the table that begin with the word given, for a word getopt_long could not
// tell apart.
std::string OptionsStartingWith(const std::string& word) {
  std::string list;
  for (const CaptureOption& row : CaptureOptionTable)
    if (std::strncmp(row.name, word.c_str(), word.size()) == 0)
      list += std::string(list.empty() ? "" : ", ") + row.name;
  return list;
}

}  // namespace

const char* CaptureModeName(CaptureMode mode) { return RowOf(mode).name; }

std::string ShownText(const std::string& text) {
  std::string shown = text;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  return shown;
}

std::string CaptureUsage() {
  std::string usage =
      "usage: demo-capture MODE OUTPUT [options]\n"
      "       demo-capture [MODE] --help | --version\n"
      "\n"
      "Renders the demo's timeline offscreen at exact clock values.\n"
      "\n"
      "modes:\n";
  for (const ModeRow& mode : Modes) AppendMode(usage, mode);
  usage += "\noptions (--name VALUE or --name=VALUE):\n";
  AppendOptions(usage, ~0u);
  usage +=
      "\n"
      "Every size shows the demo's 800x600 picture, scaled to fill the width or\n"
      "the height and centred; a size of another aspect than 4:3 gets black\n"
      "bars on the other sides (1920x1080: the picture 1440x1080, bars of 240\n"
      "left and right).\n"
      "\n"
      "A frame is drawn at the millisecond nearest its exact time, and a video\n"
      "carries the exact rate. Files appear whole or not at all. SIGINT,\n"
      "SIGTERM and SIGHUP stop the recording after the frame in hand, keeping\n"
      "the frames so far (a video of them too); the exit code is then 128 and\n"
      "the signal's number.\n"
      "\n"
      "demo-capture MODE --help shows one mode's options and an example.\n";
  return usage;
}

std::string CaptureModeUsage(CaptureMode mode) {
  const ModeRow& row = RowOf(mode);
  std::string usage =
      std::string("usage: demo-capture ") + row.name + " " + row.output + " [options]\n\n";
  AppendMode(usage, row);
  usage += "\noptions (--name VALUE or --name=VALUE):\n";
  AppendOptions(usage, ModeBit(mode));
  usage += std::string("\nexample:\n  ") + row.example + "\n";
  return usage;
}

namespace {

// What a scan of the words found: the words that are not options (the mode and the output),
// the first refusal, and which rows of the table were given.
struct Scan {
  std::vector<const char*> operands;
  std::string refused;
  bool given[sizeof CaptureOptionTable / sizeof CaptureOptionTable[0]] = {};
};

bool Given(const Scan& scan, const char* name) {
  for (int i = 0; i < CaptureOptionCount; ++i)
    if (std::strcmp(CaptureOptionTable[i].name, name) == 0) return scan.given[i];
  return false;
}

// Takes every option into its field by its row; the first refusal is kept while the scan goes
// on, so that --help or --version later still wins.
void ScanWords(int argc, const char* const* argv, CaptureOptions& options, Scan& scan) {
  // getopt_long from the table: every option takes `--name value` and `--name=value`, may
  // stand before or after the mode and output, and may be shortened while it stays unique.
  option longOptions[sizeof CaptureOptionTable / sizeof CaptureOptionTable[0] + 1] = {};
  for (int i = 0; i < CaptureOptionCount; ++i) {
    const CaptureOption& row = CaptureOptionTable[i];
    longOptions[i] = {row.name + 2, *row.value != '\0' ? required_argument : no_argument, nullptr,
                      FirstRowCode + i};
  }
  // getopt_long may reorder the words: a copy, never the caller's.
  std::vector<char*> words;
  for (int i = 0; i < argc; ++i) words.push_back(const_cast<char*>(argv[i]));
  words.push_back(nullptr);
  optind = 0;  // glibc's full reset, also of a scan left half done
  opterr = 0;  // the messages below say it the recorder's way

  auto refuse = [&](const std::string& text) {
    if (scan.refused.empty()) scan.refused = text;
  };
  for (;;) {
    // "-" in front of the short options hands the other words over as they come, whatever
    // POSIXLY_CORRECT says.
    const int code = getopt_long(argc, words.data(), "-:h", longOptions, nullptr);
    if (code == -1) break;
    if (code == 1) {
      scan.operands.push_back(optarg);
      continue;
    }
    // The word that getopt_long just read, without a value after '='.
    std::string word =
        optind > 0 && optind <= argc && words[optind - 1] != nullptr ? words[optind - 1] : "";
    if (word.rfind("--", 0) == 0) word = word.substr(0, word.find('='));
    if (code == 'h') {
      options.help = 1;
      continue;
    }
    if (code == '?') {
      if (optopt >= FirstRowCode) {
        refuse(std::string(CaptureOptionTable[optopt - FirstRowCode].name) + " takes no value");
      } else if (optopt != 0) {
        refuse(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
      } else {
        const std::string candidates = word.size() > 2 ? OptionsStartingWith(word) : "";
        if (candidates.find(',') != std::string::npos)
          refuse("option '" + word + "' could be " + candidates);
        else
          refuse("unknown option '" + word + "'");
      }
      continue;
    }
    const bool missing = code == ':';
    const int index = (missing ? optopt : code) - FirstRowCode;
    if (index < 0 || index >= CaptureOptionCount) {
      refuse("unknown option '" + word + "'");
      continue;
    }
    const CaptureOption& row = CaptureOptionTable[index];
    if (row.kind == OptionValue::None) {  // a switch: no value follows
      options.*row.number = 1;
      continue;
    }
    if (missing || !TakeValue(row, optarg, options)) {
      refuse(std::string(row.name) + " takes " + Takes(row));
      continue;
    }
    scan.given[index] = true;
    if (Given(scan, "--at") && (Given(scan, "--from") || Given(scan, "--to")))
      refuse("--at records a single frame: leave out --from and --to");
  }
  // What follows "--" is never an option.
  for (int at = optind; at < argc; ++at) scan.operands.push_back(words[at]);
}

// The mode and the output from the words that are not options, after any refusal of the scan.
bool TakeOperands(const Scan& scan, CaptureOptions& options, std::string& error) {
  const ModeRow* modeRow = nullptr;
  if (!scan.operands.empty()) {
    for (const ModeRow& row : Modes)
      if (std::strcmp(scan.operands[0], row.name) == 0) modeRow = &row;
  }
  if (modeRow != nullptr) {
    options.mode = modeRow->mode;
    options.modeGiven = true;
  }
  if (options.help != 0 || options.version != 0) return true;
  if (scan.operands.empty()) {
    error = scan.refused.empty() ? "a mode and an output are needed" : scan.refused;
    return false;
  }
  if (modeRow == nullptr) {
    error = std::string("unknown mode '") + scan.operands[0] + "' (frames, sheet, video or audio)";
    return false;
  }
  if (!scan.refused.empty()) {
    error = scan.refused;
    return false;
  }
  if (scan.operands.size() < 2) {
    error =
        std::string("the output is missing: demo-capture ") + modeRow->name + " " + modeRow->output;
    return false;
  }
  if (scan.operands.size() > 2) {
    error = std::string("one output only; '") + scan.operands[2] + "' is one too many";
    return false;
  }
  options.output = scan.operands[1];
  if (options.output.empty()) {
    error = "the output is empty";
    return false;
  }
  return true;
}

// The options taken together: what contradicts, the format, and the frames they ask for.
bool CheckTogether(const Scan& scan, CaptureOptions& options, std::string& error) {
  if (options.noMusic != 0 && !options.music.empty()) {
    error = "--music and --no-music: give one of them";
    return false;
  }
  if (options.noMusic != 0 && options.mode == CaptureMode::Audio) {
    error = "--no-music leaves audio nothing to write";
    return false;
  }
  if (options.toMs < options.fromMs) {
    error = "--to comes before --from";
    return false;
  }
  options.presetGiven = Given(scan, "--preset");
  if (!CheckFormat(options, options.presetGiven || Given(scan, "--crf"), error)) return false;
  // At HD and above x264's veryfast alone takes more than four processors for 60 frames a
  // second. Ultrafast with CABAC, deblocking and the 8x8 transform keeps superfast's picture
  // and file size in 0.6 of its time.
  if (!options.presetGiven && static_cast<long long>(options.width) * options.height >= HdPixels) {
    options.preset = "ultrafast";
    options.tuned = true;
  }
  if (options.mode == CaptureMode::Sheet) {
    if (options.single || options.toMs == options.fromMs) options.count = 1;
    return SheetFits(options, error);
  }
  return PlaceFrames(options, error);
}

bool ReadOptions(int argc, const char* const* argv, CaptureOptions& options, std::string& error) {
  Scan scan;
  ScanWords(argc, argv, options, scan);
  if (!TakeOperands(scan, options, error)) return false;
  if (options.help != 0 || options.version != 0) return true;
  return CheckTogether(scan, options, error);
}

}  // namespace

bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
  if (ReadOptions(argc, argv, options, error)) return true;
  // The words quoted in it are the user's, and may hold anything.
  error = ShownText(error);
  return false;
}

SheetLayout LayOutSheet(int frameWidth, int frameHeight, std::int32_t count, int columns) {
  SheetLayout layout;
  layout.columns = std::min<int>(columns, count);
  layout.rows = (count + layout.columns - 1) / layout.columns;
  layout.thumbWidth = std::min(frameWidth, SheetThumbWidthMost);
  layout.thumbHeight = std::max(1, frameHeight * layout.thumbWidth / frameWidth);
  layout.width = SheetGap + static_cast<long long>(layout.columns) * (layout.thumbWidth + SheetGap);
  layout.height = SheetGap + static_cast<long long>(layout.rows) * (layout.thumbHeight + SheetGap);
  return layout;
}

std::int32_t FrameTime(const CaptureOptions& options, std::int32_t k) {
  if (options.single) return options.fromMs;
  if (options.mode == CaptureMode::Sheet) {
    if (options.count <= 1) return options.fromMs;
    const long long span = options.toMs - options.fromMs;
    // Rounded to the nearest millisecond, so the sheet ends exactly on --to.
    return options.fromMs + static_cast<std::int32_t>((span * k * 2 + (options.count - 1)) /
                                                      (2 * (options.count - 1)));
  }
  // The nearest millisecond, a half rounded up.
  const long long top = IndexTop(options, options.firstIndex + k);
  return static_cast<std::int32_t>((2 * top + options.rateNumerator) / (2 * options.rateNumerator));
}

long long FrameIndex(const CaptureOptions& options, std::int32_t k) {
  return options.firstIndex + k;
}

void SoundSpan(const CaptureOptions& options, long sampleRate, long long& first, long long& last) {
  // The sample nearest each exact time.
  auto at = [&](long long index) {
    const long long top = index * sampleRate * options.rateDenominator;
    return (2 * top + options.rateNumerator) / (2 * options.rateNumerator);
  };
  if (options.single) {
    first = static_cast<long long>(options.fromMs) * sampleRate / 1000;
    last = first + at(1);
    return;
  }
  first = at(options.firstIndex);
  last = at(options.firstIndex + options.count);
}
