// The spine of the run, driven frame by frame by the platform: the start, one frame with
// the events before it and the smoothed demo clock, and the end.
#pragma once

#include <cstdint>

#include "shell/command_line.h"
#include "shell/demo_run.h"

// Opens the window the screen's use asks for, starts the music and the clock. False when the
// window could not be opened: that has been reported, and there is nothing to stop.
bool StartDemo(DemoRun& run, const DemoScreen& screen = {ScreenUse::AsMade, 800, 600});
// Handles every waiting event, then draws and shows the frame at ticks. False when the run
// is over: after a close request (no frame drawn), or after a frame with Escape down or the
// clock past the end.
bool DemoFrame(DemoRun& run, std::uint32_t ticks);
// Closes the window and then the music.
void StopDemo(DemoRun& run);

// The desktop's loop over the three. Returns 0 when the window could not be opened, 1 after
// a completed run.
int RunDemo(const DemoScreen& screen = {ScreenUse::AsMade, 800, 600});
