// The returning blob and the credits scroll, from 44 seconds to the end.
#include "effects/finale_scene.h"

void DrawFinaleScene() {}
