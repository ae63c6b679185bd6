// The timeline of scenes, and each frame composed by it: clear, background, and at most one
// scene.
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
  DrawWaveBackground(t);
  // Unrolled, the table costs the executable nothing.
#pragma GCC unroll std::size(Timeline)
  for (const TimelineScene& scene : Timeline)
    if (t > scene.after && t < scene.before) scene.draw(t - scene.after, t);
}
