// The swaying, streaming tunnel drawn behind every frame.
#include "effects/wave_background.h"

Vec3 WaveGrid[WaveRows][WaveColumns];

void DrawWaveBackground() {}
