// The demo's command line: how the run uses the screen, or a text printed and an exit code.
#pragma once

#include <cstdint>

// AsMade: the run with no arguments, the display switched to 800 x 600. Screen: fullscreen
// at the screen's own mode, nothing switched. Window: a resizable window of width x height
// logical pixels. Both of the latter draw the picture scaled to the window's drawable, in
// device pixels, on the system's screen of that number (0 the first), and switch between
// each other during the run.
enum class ScreenUse : std::uint8_t { AsMade, Screen, Window };
struct DemoScreen {
  ScreenUse use;
  std::int32_t width, height;
  std::int32_t screen = 0;
};

// The largest side a window may ask for: what the GL's viewport and buffers take on the
// drivers the demo runs on.
inline constexpr std::int32_t MostWindowSide = 16384;

// Reads the arguments into screen. -1: the run goes on; otherwise the exit code, after the
// help or the version on standard output (0), or one line on standard error (2).
int ReadCommandLine(int argc, char** argv, DemoScreen& screen);
