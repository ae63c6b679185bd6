// The textured tunnel behind every frame.
#pragma once

#include <cstdint>

#include "geometry/vec3.h"

inline constexpr int WaveRows = 17;
inline constexpr int WaveColumns = 33;

// Row i lies at the angle i pi/8 around the tube, column j at the depth -j.
extern Vec3 WaveGrid[WaveRows][WaveColumns];

// T, the clock t (milliseconds) in the tunnel's own time unit, as held for the frame.
float WaveTime(std::int32_t t);

// Recomputes every grid point for the clock t.
void FillWaveGrid(std::int32_t t);

// The grey level of strip j (0 at the mouth, 31 at the far end) at the clock t, faded in
// over the first 500 ms.
float StripBrightness(int strip, std::int32_t t);

void DrawWaveBackground(std::int32_t t);
