// The recorder's command line: what to record, at what size and over which stretch of time.
#pragma once

#include <cstdint>
#include <string>

#include "effects/frame.h"

enum class CaptureMode { Frames, Sheet, Video };

struct CaptureOptions {
  CaptureMode mode = CaptureMode::Sheet;
  std::string output;
  int width = 800;
  int height = 600;
  std::int32_t fromMs = 0;
  std::int32_t toMs = RunEndMs + 1;  // the first clock value past the end: the run's last frame
  int fps = 30;
  std::int32_t count = 24;    // frames recorded; derived from --fps except on a sheet
  int columns = 6;
  std::string music = "music.mid";
  bool help = false;
};

extern const char CaptureUsage[];

// Fills options from the arguments; false with a message in error when they are not usable.
bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error);

// The clock value of frame index (0 .. count - 1): evenly spaced from fromMs to toMs.
std::int32_t FrameTime(const CaptureOptions& options, std::int32_t index);
