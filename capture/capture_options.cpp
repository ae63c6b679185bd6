// Parses and checks the recorder's arguments, and spaces its frames over the timeline.
#include "capture/capture_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The usage text names the default last frame, the first clock value past the end of a run.
static_assert(RunEndMs + 1 == 68001);

const char CaptureUsage[] =
    "usage: demo-capture MODE OUTPUT [options]\n"
    "\n"
    "Renders the demo's timeline offscreen at exact, evenly spaced clock values.\n"
    "\n"
    "modes:\n"
    "  frames DIR    one PNG per frame: DIR/frame-00000.png, frame-00001.png, ...\n"
    "  sheet FILE    one PNG holding evenly spaced frames in a grid, each stamped with its time\n"
    "  video FILE    an MP4 (H.264, AAC) with the soundtrack, encoded by ffmpeg\n"
    "\n"
    "options:\n"
    "  --size WxH    output size in pixels (default 800x600)\n"
    "  --from MS     first clock value in milliseconds (default 0)\n"
    "  --to MS       last clock value (default 68001, the last frame of a run)\n"
    "  --at MS       a single frame at that clock value\n"
    "  --fps N       frames per second of demo time, for frames and video (default 30)\n"
    "  --count N     frames on a contact sheet (default 24)\n"
    "  --columns N   columns of a contact sheet (default 6)\n"
    "  --music FILE  the MIDI soundtrack of a video (default music.mid)\n"
    "  --preset NAME x264's speed against file size, for a video: ultrafast, superfast,\n"
    "                veryfast (default), faster, fast, medium, slow, slower, veryslow\n"
    "  --crf N       x264's constant quality, for a video: 0 lossless to 51 worst\n"
    "                (default 18, near what the eye can tell)\n"
    "  --help        this text\n"
    "\n"
    "Every size shows the demo's 800x600 picture, scaled to fill the width or the height and\n"
    "centred; a size of another aspect than 4:3 gets black bars on the other sides (1920x1080:\n"
    "the picture 1440x1080, bars of 240 left and right).\n"
    "\n"
    "A video needs an even width and height. Files appear whole or not at all. SIGINT,\n"
    "SIGTERM and SIGHUP stop the recording after the frame in hand, keeping the frames so far\n"
    "(a video of them too); the exit code is then 128 and the signal's number.\n";

namespace {

// Ten minutes, the ceiling of --from, --to and --at.
constexpr std::int32_t LongestMs = 10 * 60 * 1000;
// The five digits of the frame names in the usage text run from 00000 to 99999, which is exactly
// this many.
constexpr std::int32_t MostFrames = 100000;
// LayOutSheet shrinks wider frames to this width and leaves narrower ones at their own.
constexpr int SheetThumbWidthMost = 320;
// libpng's own limit on either side, and what the recorder sets aside for a sheet's pixels.
constexpr long long SheetSideMost = 1000000;
// 1 GiB, counted at three bytes a pixel.
constexpr long long SheetBytesMost = 1LL << 30;

// A whole decimal number in [low, high] written in digits alone: no sign, no spaces.
bool ParseNumber(const char* text, long low, long high, long& value) {
  // An empty text would pass the digit loop below and be read as 0, so it is refused here. A null
  // pointer stands for an option given without its value.
  if (text == nullptr || *text == '\0') return false;
  // strtol alone would accept leading spaces and a sign.
  for (const char* at = text; *at != '\0'; ++at)
    if (*at < '0' || *at > '9') return false;
  // strtol reports a number too large for a long through errno but never clears it, so an older
  // error would make a good number fail.
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// A whole number option's value, or a message that says what the option takes.
bool TakeNumber(const std::string& name, const char* text, long low, long high, long& value,
                std::string& error) {
  // A missing value, a malformed one and one out of range all end in the same message.
  if (ParseNumber(text, low, high, value)) return true;
  error = name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return false;
}

// The match is exact and case-sensitive; a null name matches nothing.
bool IsPreset(const char* name) {
  const char* const presets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                 "medium",    "slow",      "slower",   "veryslow"};
  for (const char* preset : presets)
    if (name != nullptr && std::strcmp(name, preset) == 0) return true;
  return false;
}

// The products are taken in long long: two sides at their limit give 3,000,000,000,000 bytes, far
// past what an int holds.
bool Holds(const SheetLayout& layout) {
  return layout.width <= SheetSideMost && layout.height <= SheetSideMost &&
         layout.width * layout.height * 3 <= SheetBytesMost;
}

// A sheet whose picture could never be held or written is refused before anything renders,
// with the most frames that would fit at the same size and columns.
bool SheetFits(const CaptureOptions& options, std::string& error) {
  const SheetLayout asked = LayOutSheet(options.width, options.height, options.count, options.columns);
  if (Holds(asked)) return true;
  // Tries one frame fewer at a time, at most 999 steps as --count ends at 1000. It stops at 1
  // without testing it, since one thumbnail is at most 320x8192, about 8 MB. For example, 1000
  // frames of 320x8192 in 100 columns take about 786 MB a row, gaps aside, so one row fits, two do
  // not, and the answer is 100.
  std::int32_t most = options.count - 1;
  while (most > 1 && !Holds(LayOutSheet(options.width, options.height, most, options.columns))) --most;
  error = "a contact sheet of " + std::to_string(options.count) + " frames would be " +
          std::to_string(asked.width) + "x" + std::to_string(asked.height) +
          " pixels; a sheet may be at most " + std::to_string(SheetSideMost) +
          " pixels a side and 1 GiB, which holds at most " + std::to_string(most) +
          " frames at this --size and --columns";
  return false;
}

// Splits at the first x. A second one stays in the right half and fails as a non-digit, so
// 800x600x2 is refused, as is x600 for its empty left half. Width and height change only when both
// halves are good.
bool ParseSize(const char* text, int& width, int& height) {
  if (text == nullptr) return false;
  const char* x = std::strchr(text, 'x');
  if (x == nullptr) return false;
  long w = 0;
  long h = 0;
  // The left half is copied because ParseNumber reads up to a terminating zero; the right half
  // already ends with the argument.
  const std::string left(text, static_cast<std::size_t>(x - text));
  if (!ParseNumber(left.c_str(), 16, 8192, w) || !ParseNumber(x + 1, 16, 8192, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// Overwrites only the fields the arguments name, so options must come in holding its defaults;
// after a false return it may be partly filled. Checks that involve several options wait until the
// loop has read them all, which lets them come in any order.
bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
  int at = 1;
  // Help is recognised only as the sole argument. It returns true with no output set, so a caller
  // has to look at help before using the rest.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    options.help = true;
    return true;
  }
  if (argc < 3) {
    error = "a mode and an output are needed";
    return false;
  }
  const std::string mode = argv[at++];
  if (mode == "frames") {
    options.mode = CaptureMode::Frames;
  } else if (mode == "sheet") {
    options.mode = CaptureMode::Sheet;
  } else if (mode == "video") {
    options.mode = CaptureMode::Video;
  } else {
    error = "unknown mode '" + mode + "' (frames, sheet or video)";
    return false;
  }
  options.output = argv[at++];
  if (options.output.empty()) {
    error = "the output is empty";
    return false;
  }

  bool countGiven = false;
  bool stretchGiven = false;
  bool atGiven = false;
  // Each option takes one value, fetched before the name is looked at. A name at the very end gets
  // a null value, which every known option refuses. When an option is repeated, the last value
  // wins.
  while (at < argc) {
    const std::string name = argv[at++];
    const char* value = at < argc ? argv[at++] : nullptr;
    long number = 0;
    if (name == "--size") {
      if (!ParseSize(value, options.width, options.height)) {
        error = "--size takes WIDTHxHEIGHT, each 16 to 8192";
        return false;
      }
    } else if (name == "--from" || name == "--to" || name == "--at") {
      if (!TakeNumber(name, value, 0, LongestMs, number, error)) return false;
      (name == "--at" ? atGiven : stretchGiven) = true;
      // Tested after each of the three options, so --at conflicts with --from or --to whichever
      // comes first.
      if (atGiven && stretchGiven) {
        error = "--at records a single frame: leave out --from and --to";
        return false;
      }
      // --at passes both conditions and sets the two ends to the same time.
      if (name != "--to") options.fromMs = static_cast<std::int32_t>(number);
      if (name != "--from") options.toMs = static_cast<std::int32_t>(number);
      if (name == "--at") {
        options.count = 1;
        countGiven = true;
      }
    } else if (name == "--fps") {
      if (!TakeNumber(name, value, 1, 240, number, error)) return false;
      options.fps = static_cast<int>(number);
    } else if (name == "--count") {
      if (!TakeNumber(name, value, 1, 1000, number, error)) return false;
      options.count = static_cast<std::int32_t>(number);
      countGiven = true;
    } else if (name == "--columns") {
      if (!TakeNumber(name, value, 1, 100, number, error)) return false;
      options.columns = static_cast<int>(number);
    } else if (name == "--preset") {
      if (!IsPreset(value)) {
        error = "--preset takes ultrafast, superfast, veryfast, faster, fast, medium, slow, slower or veryslow";
        return false;
      }
      options.preset = value;
    } else if (name == "--crf") {
      if (!TakeNumber(name, value, 0, 51, number, error)) return false;
      options.crf = static_cast<int>(number);
    } else if (name == "--music") {
      if (value == nullptr || *value == '\0') {
        error = "--music takes a file";
        return false;
      }
      options.music = value;
    } else {
      error = "unknown option '" + name + "'";
      return false;
    }
  }

  // The defaults take part too: --from 70000 without --to fails, because toMs is still 68001.
  if (options.toMs < options.fromMs) {
    error = "--to comes before --from";
    return false;
  }
  // Outside a sheet the count follows from the stretch and --fps, replacing any --count but 1,
  // which records just the frame at --from.
  if (options.mode != CaptureMode::Sheet && !(countGiven && options.count == 1)) {
    const long long span = options.toMs - options.fromMs;
    // The added 1 is the frame at --from itself. The defaults give 68001 * 30 / 1000 = 2040, so
    // 2041 frames, the last at 68000 ms. Rounding down keeps the last frame from passing --to.
    const long long frames = span * options.fps / 1000 + 1;
    if (frames > MostFrames) {
      error = "more than 100000 frames: shorten the stretch or lower --fps";
      return false;
    }
    options.count = static_cast<std::int32_t>(frames);
  }
  // A stretch of no length holds one picture, which a sheet would otherwise repeat --count times.
  if (options.toMs == options.fromMs) options.count = 1;
  if (options.mode == CaptureMode::Video && (options.width % 2 != 0 || options.height % 2 != 0)) {
    error = "a video needs an even width and height (H.264 keeps colour at half size)";
    return false;
  }
  // Comes last because the sheet's size depends on the final count.
  return options.mode != CaptureMode::Sheet || SheetFits(options, error);
}

// Both the size check in SheetFits and the drawing in ContactSheet use this layout, so the two
// stay in agreement. The count and columns must be at least 1, or the row division is by zero.
SheetLayout LayOutSheet(int frameWidth, int frameHeight, std::int32_t count, int columns) {
  SheetLayout layout;
  // Fewer frames than columns narrow the grid: 4 frames at 6 columns make 4 columns.
  layout.columns = std::min<int>(columns, count);
  // Rounds up, so that a partly filled last row counts: 24 frames in 6 columns take 4 rows, 25
  // take 5.
  layout.rows = (count + layout.columns - 1) / layout.columns;
  layout.thumbWidth = std::min(frameWidth, SheetThumbWidthMost);
  // Keeps the frame's aspect: 800x600 becomes 320x240. A very flat frame such as 8192x16 would
  // round to a height of 0 and is held at 1.
  layout.thumbHeight = std::max(1, frameHeight * layout.thumbWidth / frameWidth);
  // One gap leads and one follows each thumbnail, which leaves a border on every side.
  layout.width = SheetGap + static_cast<long long>(layout.columns) * (layout.thumbWidth + SheetGap);
  layout.height = SheetGap + static_cast<long long>(layout.rows) * (layout.thumbHeight + SheetGap);
  return layout;
}

std::int32_t FrameTime(const CaptureOptions& options, std::int32_t index) {
  // Also keeps the sheet's formula below from dividing by count - 1 = 0.
  if (options.count <= 1) return options.fromMs;
  // Adding half the divisor before dividing rounds to the nearest millisecond. With the defaults,
  // sheet frame 1 falls at (68001 * 2 + 23) / 46 = 2957 ms and frame 23 at 68001.
  const long long span = options.toMs - options.fromMs;
  if (options.mode == CaptureMode::Sheet) {
    // Rounded to the nearest millisecond, so the sheet ends exactly on --to.
    return options.fromMs +
           static_cast<std::int32_t>((span * index * 2 + (options.count - 1)) / (2 * (options.count - 1)));
  }
  // Each time is worked out from the index rather than by adding a rounded step, so errors do not
  // build up: 30 fps gives 0, 33, 67, 100, and frame 30 lands on 1000, where steps of 33 would
  // reach 990.
  return options.fromMs + static_cast<std::int32_t>((1000LL * index * 2 + options.fps) / (2 * options.fps));
}
