// Stand-ins for the render routines in the shell tests: each notes its call in the log,
// the scenes with the clock value they were drawn at.
#include <string>

#include "assets/render_state.h"
#include "effects/blob_scene.h"
#include "effects/finale_scene.h"
#include "effects/tentacle_scene.h"
#include "effects/wave_background.h"
#include "shell/main_loop.h"
#include "tests/platform_double.h"

namespace {
void Note(const char* name) { platform_double::Record(std::string(name) + "(" + std::to_string(ElapsedMs) + ")"); }
}  // namespace

void InitRenderState() { platform_double::Record("InitRenderState()"); }
void DrawWaveBackground() { Note("DrawWaveBackground"); }
void DrawBlobScene() { Note("DrawBlobScene"); }
void DrawTentacleScene() { Note("DrawTentacleScene"); }
void DrawFinaleScene() { Note("DrawFinaleScene"); }
