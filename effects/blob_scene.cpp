// The textured blob spinning inside its outline, from 4 to 22 seconds.
#include "effects/blob_scene.h"

void DrawBlobScene() {}
