// The textured blob spinning inside its outline, from 4 to 22 seconds.
#pragma once

#include <cstdint>

// The scene at its own time u, the milliseconds since it began; it does not look at the clock t.
void DrawBlobScene(std::int32_t u, std::int32_t t);

// The blob inside its still outline, as the blob scene and the finale draw it at scene time u:
// zoomed by zoom, lifted towards the viewer by lift, spun and morphed; the zoom, placement
// and spin stay on the model-view matrix.
void DrawBlob(std::int32_t u, float zoom, float lift);

// The zoom of the scene at scene time u (ms since 4000): in over the first half second,
// steady at 2, then out to nothing from u = 16900.
float ComputeBlobZoom(std::int32_t u);

// Whether the blob pulses towards the viewer at scene time u.
bool IsBlobBouncing(std::int32_t u);

// How far the blob is pulled towards the viewer at scene time u while it bounces.
float ComputeBlobBounce(std::int32_t u);
