// The timeline of scenes, and each frame composed by it: clear, at most one scene, the
// background, and over them the finale's credits.
#include "effects/timeline.h"

#include <GL/gl.h>

#include <cstdint>
#include <iterator>

#include "context/picture.h"
#include "effects/blob_scene.h"
#include "effects/finale_scene.h"
#include "effects/tentacle_scene.h"
#include "effects/wave_background.h"

// The finale lasts to the end of the run, and past it for any clock value.
constexpr TimelineScene Timeline[] = {
    {4000, 22000, DrawBlobScene},
    {22000, 42000, DrawTentacleScene},
    {44000, std::int64_t{INT32_MAX} + 1, DrawFinaleScene},
};

void RenderFrame(std::int32_t t) {
  ClearPicture();
  glLoadIdentity();
  // The scene goes first: the tunnel behind it then fails the depth test where the scene
  // stands instead of being drawn and overdrawn. Nothing blends and the depth test is a
  // strict less, so every pixel keeps the nearest fragment whatever the order.
  glPushMatrix();
  // Unrolled, the table costs the executable nothing.
#pragma GCC unroll std::size(Timeline)
  for (const TimelineScene& scene : Timeline)
    if (t > scene.after && t < scene.before) scene.draw(t - scene.after, t);
  glPopMatrix();
  DrawWaveBackground(t);
  if (t > Timeline[2].after) DrawCredits(t - Timeline[2].after, t);
}
