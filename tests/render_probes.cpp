// Stand-ins for the render routines in the shell tests: each notes its call in the log,
// the background and the scenes with the demo time they were handed.
#include <string>

#include "assets/picture.h"
#include "assets/render_state.h"
#include "effects/blob_scene.h"
#include "effects/finale_scene.h"
#include "effects/tentacle_scene.h"
#include "effects/wave_background.h"
#include "tests/platform_double.h"

namespace {
void Note(const char* name, std::int32_t t) {
  platform_double::Record(std::string(name) + "(" + std::to_string(t) + ")");
}
}  // namespace

void InitRenderState() { platform_double::Record("InitRenderState()"); }
void ResizeViewport(std::int32_t width, std::int32_t height) {
  platform_double::Record("ResizeViewport(" + std::to_string(width) + ", " + std::to_string(height) + ")");
}
float PictureScale = 1.0f;
void ClearPicture() {}
void DrawWaveBackground(std::int32_t t) { Note("DrawWaveBackground", t); }
void DrawBlobScene(std::int32_t t) { Note("DrawBlobScene", t); }
void DrawTentacleScene(std::int32_t t) { Note("DrawTentacleScene", t); }
void DrawFinaleScene(std::int32_t t) { Note("DrawFinaleScene", t); }
