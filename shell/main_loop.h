// The spine of the run: the event-and-frame loop, the demo clock and the key table.
#pragma once

#include <cstdint>

extern std::int32_t ElapsedMs;
extern std::int32_t FrameCount;
extern std::uint8_t Keys[256];

// Returns 0 when the window could not be opened, 1 after a completed run.
int RunDemo();
