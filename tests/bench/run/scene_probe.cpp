// A probe for scripts/bench.sh, never a test: the demo's timeline drawn offscreen at one size,
// every STEP ms, and for each scene the fragments rasterised and the fragments passing the
// depth test per pixel of the picture (occlusion queries; rasterised counted with the depth
// function at GL_ALWAYS), with the median and 99th percentile of a frame's draw time
// (RenderFrame then glFinish, no swap).
//   scene_probe WIDTH HEIGHT [STEP_MS]     (SDL_VIDEODRIVER=offscreen)
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "context/demo_context.h"
#include "context/picture.h"
#include "effects/timeline.h"
#include "platform/platform.h"

namespace {

struct Scene {
  const char* name;
  std::int32_t from, to;
};
constexpr Scene Scenes[] = {
    {"tunnel", 0, 4000}, {"blob", 4000, 22000}, {"cubes", 22000, 42000}, {"finale", 44000, 68001}};

using BeginQueryFn = void (*)(GLenum, GLuint);
using EndQueryFn = void (*)(GLenum);
using GenQueriesFn = void (*)(GLsizei, GLuint*);
using GetQueryObjectFn = void (*)(GLuint, GLenum, GLuint*);

BeginQueryFn BeginQuery;
EndQueryFn EndQuery;
GetQueryObjectFn GetQueryObject;
GLuint Query;

// Fragments counted over one frame drawn at t with the given depth function.
double Fragments(std::int32_t t, GLenum depthFunc) {
  glDepthFunc(depthFunc);
  BeginQuery(GL_SAMPLES_PASSED, Query);
  RenderFrame(t);
  EndQuery(GL_SAMPLES_PASSED);
  glDepthFunc(GL_LESS);
  GLuint samples = 0;
  GetQueryObject(Query, GL_QUERY_RESULT, &samples);
  return samples;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scene_probe WIDTH HEIGHT [STEP_MS]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const int step = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100;
  if (!StartVideo() ||
      OpenDemoContext(width, height, false, DemoColorBits) != DemoContextStep::Ready) {
    std::fprintf(stderr, "scene_probe: no offscreen context of %dx%d\n", width, height);
    return 1;
  }
  PrepareDemoContext(width, height);
  SetPictureOutput(width, height);
  BeginQuery = reinterpret_cast<BeginQueryFn>(SDL_GL_GetProcAddress("glBeginQuery"));
  EndQuery = reinterpret_cast<EndQueryFn>(SDL_GL_GetProcAddress("glEndQuery"));
  GetQueryObject = reinterpret_cast<GetQueryObjectFn>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
  const auto genQueries = reinterpret_cast<GenQueriesFn>(SDL_GL_GetProcAddress("glGenQueries"));
  if (BeginQuery == nullptr || EndQuery == nullptr || GetQueryObject == nullptr ||
      genQueries == nullptr) {
    std::fprintf(stderr, "scene_probe: the GL has no occlusion queries\n");
    return 1;
  }
  genQueries(1, &Query);
  const PictureArea area = FitPicture(width, height);
  const double pixels = static_cast<double>(area.width) * area.height;
  std::printf("%-7s %6s %11s %9s %9s %9s\n", "scene", "frames", "rasterised", "passing",
              "median_ms", "p99_ms");
  for (const Scene& scene : Scenes) {
    double rasterised = 0;
    double passing = 0;
    std::vector<double> ms;
    for (std::int32_t t = scene.from + step / 2; t < scene.to; t += step) {
      rasterised += Fragments(t, GL_ALWAYS);
      passing += Fragments(t, GL_LESS);
      glFinish();
      const auto start = std::chrono::steady_clock::now();
      RenderFrame(t);
      glFinish();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    const double frames = static_cast<double>(ms.size());
    std::printf("%-7s %6zu %11.3f %9.3f %9.2f %9.2f\n", scene.name, ms.size(),
                rasterised / frames / pixels, passing / frames / pixels, Percentile(ms, 0.5),
                Percentile(ms, 0.99));
  }
  CloseDemoContext();
  StopVideo();
  return 0;
}
