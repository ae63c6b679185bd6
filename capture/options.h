// The recorder's command line: what to record, at what size and over which stretch of time.
#pragma once

#include <cstdint>
#include <string>

#include "capture/formats.h"
#include "effects/timeline.h"

enum class CaptureMode { Frames, Sheet, Video, Audio };

struct CaptureOptions {
  CaptureMode mode = CaptureMode::Sheet;
  std::string output;
  const MediaFormat* format = nullptr;  // a video's or a soundtrack's, by the extension
  int width = 800;
  int height = 600;
  std::int32_t fromMs = 0;
  std::int32_t toMs = RunEndMs + 1;  // the first clock value past the end: the run's last frame
  bool single = false;               // --at: one frame at exactly fromMs
  // Frames a second of demo time, rateNumerator / rateDenominator: 30000/1001 is 29.97.
  long rateNumerator = 30;
  long rateDenominator = 1;
  // The frames at that rate from 0 ms that the stretch holds: firstIndex, and count of them
  // from there (on a sheet, count frames spaced evenly instead).
  long long firstIndex = 0;
  std::int32_t count = 24;
  int columns = 6;
  std::string music;  // the soundtrack's MIDI file; empty until given or found (FindMusic)
  int noMusic = 0;    // --no-music: a video without sound, asked for
  std::string preset = "veryfast";  // x264's speed against size, same picture quality
  bool presetGiven = false;         // else ultrafast, tuned, from HD up: veryfast is too slow
  bool tuned = false;               // ultrafast with its cheap coding tools back on
  int crf = 18;                     // x264's constant quality: 0 lossless, 51 worst
  int help = 0;                     // --help, a switch of the table
  int version = 0;                  // --version
  bool modeGiven = false;  // the first word named a mode: --help then tells of that mode alone
};

// The kinds of value an option takes.
enum class OptionValue { None, Size, Time, Rate, Whole, Name, Choice };

// One row of the command line: it parses the option and prints its line of the usage.
struct CaptureOption {
  const char* name;   // "--size"
  const char* value;  // the value's placeholder: "WxH"; "" for none
  OptionValue kind;
  long low, high;                     // a whole number's or a time's range
  int CaptureOptions::*number;        // the field a whole number or time goes to; a switch's
  std::string CaptureOptions::*text;  // the field a name or choice goes to
  const char* const* choices;         // a choice's values, null-terminated
  const char* help;                   // what it does, one line
  const char* shown;                  // its default as the usage shows it; "" for none
  unsigned modes;  // the modes it matters to, a bit for each (ModeBit); 0 for every mode
};

constexpr unsigned ModeBit(CaptureMode mode) { return 1u << static_cast<unsigned>(mode); }

extern const CaptureOption CaptureOptionTable[];
extern const int CaptureOptionCount;

// The usage text, made from the modes, the formats and the option table.
std::string CaptureUsage();
// One mode's usage: what it writes, the options that matter to it and an example.
std::string CaptureModeUsage(CaptureMode mode);
// The mode's name as the command line has it: "video".
const char* CaptureModeName(CaptureMode mode);

// A name or word from outside fit for a message on one line: every control byte shown as
// '?', the rest (a UTF-8 name's letters too) as it is.
std::string ShownText(const std::string& text);

// Fills options from the arguments, `--name value` or `--name=value`, options before or after
// the mode and output; false with a message in error when they are not usable. --help and
// --version anywhere win over every other word.
bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error);

// The grid of a contact sheet: thumbnails of at most 320 pixels across, each frame scaled
// down whole, with a gap of SheetGap pixels around every one.
inline constexpr int SheetGap = 4;
struct SheetLayout {
  int columns;
  int rows;
  int thumbWidth;
  int thumbHeight;
  long long width;
  long long height;
};
SheetLayout LayOutSheet(int frameWidth, int frameHeight, std::int32_t count, int columns);

// The clock value of frame k (0 .. count - 1): the millisecond nearest the exact time of its
// place at the rate, or on a sheet evenly spaced from fromMs to toMs.
std::int32_t FrameTime(const CaptureOptions& options, std::int32_t k);
// Frame k's place on the timeline at the rate, counted from 0 ms: what its file is named for.
long long FrameIndex(const CaptureOptions& options, std::int32_t k);
// The soundtrack's sample frames at sampleRate that go with the recorded frames: from first
// up to, not including, last (the frames' exact times, the last one's length included).
void SoundSpan(const CaptureOptions& options, long sampleRate, long long& first, long long& last);
