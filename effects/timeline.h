// The timeline, and the composition of one frame by it: clear, the scene the timeline
// chooses for the demo time, the background, the finale's credits.
#pragma once

#include <cstdint>

// One scene of the timeline: drawn at the demo times t with after < t < before, and handed
// its own time u = t - after with the clock t itself.
struct TimelineScene {
  std::int32_t after;
  std::int64_t before;
  void (*draw)(std::int32_t u, std::int32_t t);
};

// The run ends after the first frame past this time; that frame, at RunEndMs + 1, is the
// last one the recorder draws by default.
inline constexpr std::int32_t RunEndMs = 68000;

void RenderFrame(std::int32_t t);
