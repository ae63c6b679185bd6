// The star of 115 cubes on six curling arms, from 22 to 42 seconds.
#include "effects/tentacle_scene.h"

void DrawTentacleScene() {}
