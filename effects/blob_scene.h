// The textured blob spinning inside its outline, from 4 to 22 seconds.
#pragma once

void DrawBlobScene();
