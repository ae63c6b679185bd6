// The textured tunnel behind every frame.
#pragma once

#include "geometry/vec3.h"

inline constexpr int WaveRows = 17;
inline constexpr int WaveColumns = 33;

extern Vec3 WaveGrid[WaveRows][WaveColumns];

void DrawWaveBackground();
