// Entry of the browser build: the desktop's run, with the page told when it has ended.
#include <emscripten.h>

#include "shell/main_loop.h"

EM_JS(void, PageRunEnded, (int exitCode), { Module.page.runEnded(exitCode); });

int main() {
  FrameCount = 0;
  const int exitCode = RunDemo() == 0 ? 1 : 0;
  PageRunEnded(exitCode);
  return exitCode;
}
