// Stand-ins for the render routines in the shell tests: each notes its call in the log,
// the background with the demo time, the scenes with their own time and the demo time.
#include <string>

#include "context/picture.h"
#include "assets/render_state.h"
#include "effects/blob_scene.h"
#include "effects/finale_scene.h"
#include "effects/tentacle_scene.h"
#include "effects/wave_background.h"
#include "tests/support/platform_double.h"

namespace {
void Note(const char* name, std::int32_t t) {
  platform_double::Record(std::string(name) + "(" + std::to_string(t) + ")");
}
void NoteScene(const char* name, std::int32_t u, std::int32_t t) {
  platform_double::Record(std::string(name) + "(" + std::to_string(u) + ", " + std::to_string(t) +
                          ")");
}
}  // namespace

void InitRenderState() { platform_double::Record("InitRenderState()"); }
void ResizeViewport(std::int32_t width, std::int32_t height) {
  platform_double::Record("ResizeViewport(" + std::to_string(width) + ", " +
                          std::to_string(height) + ")");
}
void SetPictureOutput(int width, int height) {
  platform_double::Record("SetPictureOutput(" + std::to_string(width) + ", " +
                          std::to_string(height) + ")");
}
PictureState Picture;
void ClearPicture() {}
void DrawWaveBackground(std::int32_t t) { Note("DrawWaveBackground", t); }
void DrawBlobScene(std::int32_t u, std::int32_t t) { NoteScene("DrawBlobScene", u, t); }
void DrawTentacleScene(std::int32_t u, std::int32_t t) { NoteScene("DrawTentacleScene", u, t); }
void DrawFinaleScene(std::int32_t u, std::int32_t t) { NoteScene("DrawFinaleScene", u, t); }
void DrawCredits(std::int32_t u, std::int32_t t) { NoteScene("DrawCredits", u, t); }
