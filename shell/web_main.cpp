// Entry of the browser build: the browser drives the run, one frame at each of its animation
// frames, and the page is told when the run has ended.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/platform.h"
#include "shell/main_loop.h"

EM_JS(void, PageRunEnded, (int exitCode), { Module.page.runEnded(exitCode); });

namespace {

DemoRun Run;

// One frame of the run; false, after the run has ended, stops the animation frames.
EM_BOOL DrawNextFrame(double, void*) {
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
  // The picture fills the canvas's drawing buffer, whatever its size: glyphs, outlines and
  // credits at the picture's scale. The buffer's size comes as resize events, the first one
  // before the first frame.
  Run.scaledPicture = true;
  if (DrawNextFrame(0, nullptr)) emscripten_request_animation_frame_loop(DrawNextFrame, nullptr);
  return 0;
}
