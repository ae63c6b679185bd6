// Entry of the browser build: the browser drives the run, one frame at each of its animation
// frames, and the page is told when the run has ended.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "assets/picture.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

EM_JS(void, PageRunEnded, (int exitCode), { Module.page.runEnded(exitCode); });
// The canvas's drawing buffer's newest size not yet drawn at (platform/web/backend.cpp follows it).
EM_JS(int, PageTakeCanvasResize, (int* size), {
  const resized = Module.canvasResized;
  if (!resized) return 0;
  Module.canvasResized = null;
  HEAP32.set([resized.width, resized.height], size >> 2);
  return 1;
});

namespace {

DemoRun Run;

// One frame of the run; false, after the run has ended, stops the animation frames.
EM_BOOL DrawNextFrame(double, void*) {
  // The picture fills the drawing buffer, whatever its size: glyphs, outlines and credits at
  // the picture's scale.
  int size[2];
  if (PageTakeCanvasResize(size) != 0) SetPictureOutput(size[0], size[1]);
  if (DemoFrame(Run, ReadTicks())) return EM_TRUE;
  StopDemo(Run);
  PageRunEnded(0);
  return EM_FALSE;
}

}  // namespace

// Returns to the browser once the first frame is drawn; the run goes on from its animation
// frames, and the frame is shown each time control goes back to it.
int main() {
  if (!StartDemo(Run)) {
    PageRunEnded(1);
    return 1;
  }
  if (DrawNextFrame(0, nullptr)) emscripten_request_animation_frame_loop(DrawNextFrame, nullptr);
  return 0;
}
