// Parses and checks the recorder's arguments, and spaces its frames over the timeline.
#include "capture/capture_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
    "  --size WxH    picture size in pixels (default 800x600)\n"
    "  --from MS     first clock value in milliseconds (default 0)\n"
    "  --to MS       last clock value (default 68001, the last frame of a run)\n"
    "  --at MS       a single frame at that clock value\n"
    "  --fps N       frames per second of demo time, for frames and video (default 30)\n"
    "  --count N     frames on a contact sheet (default 24)\n"
    "  --columns N   columns of a contact sheet (default 6)\n"
    "  --music FILE  the MIDI soundtrack of a video (default music.mid)\n"
    "  --help        this text\n";

namespace {

constexpr std::int32_t LongestMs = 10 * 60 * 1000;
constexpr std::int32_t MostFrames = 100000;

// A whole decimal number in [low, high], nothing else.
bool ParseNumber(const char* text, long low, long high, long& value) {
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// A whole number option's value, or a message that says what the option takes.
bool TakeNumber(const std::string& name, const char* text, long low, long high, long& value,
                std::string& error) {
  if (ParseNumber(text, low, high, value)) return true;
  error = name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return false;
}

bool ParseSize(const char* text, int& width, int& height) {
  if (text == nullptr) return false;
  const char* x = std::strchr(text, 'x');
  if (x == nullptr) return false;
  long w = 0;
  long h = 0;
  const std::string left(text, static_cast<std::size_t>(x - text));
  if (!ParseNumber(left.c_str(), 16, 8192, w) || !ParseNumber(x + 1, 16, 8192, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
  int at = 1;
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

  if (options.toMs < options.fromMs) {
    error = "--to comes before --from";
    return false;
  }
  if (options.mode != CaptureMode::Sheet && !(countGiven && options.count == 1)) {
    const long long span = options.toMs - options.fromMs;
    const long long frames = span * options.fps / 1000 + 1;
    if (frames > MostFrames) {
      error = "more than 100000 frames: shorten the stretch or lower --fps";
      return false;
    }
    options.count = static_cast<std::int32_t>(frames);
  }
  if (options.toMs == options.fromMs) options.count = 1;
  return true;
}

std::int32_t FrameTime(const CaptureOptions& options, std::int32_t index) {
  if (options.count <= 1) return options.fromMs;
  const long long span = options.toMs - options.fromMs;
  if (options.mode == CaptureMode::Sheet) {
    // Rounded to the nearest millisecond, so the sheet ends exactly on --to.
    return options.fromMs +
           static_cast<std::int32_t>((span * index * 2 + (options.count - 1)) / (2 * (options.count - 1)));
  }
  return options.fromMs + static_cast<std::int32_t>((1000LL * index * 2 + options.fps) / (2 * options.fps));
}
