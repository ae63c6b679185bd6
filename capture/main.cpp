// The recorder: renders the demo's timeline offscreen at exact clock values, at any size, to
// PNG frames, a contact sheet or a video with the soundtrack, or renders the soundtrack alone.
// Here only the command line is read and the mode it names is started.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/modes.h"
#include "capture/options.h"
#include "capture/stop.h"

int main(int argc, char** argv) {
  CaptureOptions options;
  std::string error;
  if (!ParseCaptureOptions(argc, argv, options, error)) {
    // The error stays on screen: the usage is one command away, for the mode when it is known.
    const std::string help = options.modeGiven
                                 ? std::string(CaptureModeName(options.mode)) + " --help"
                                 : std::string("--help");
    std::fprintf(stderr, "demo-capture: %s\nTry 'demo-capture %s' for more information.\n",
                 error.c_str(), help.c_str());
    return 2;
  }
  if (options.help) {
    const std::string usage = options.modeGiven ? CaptureModeUsage(options.mode) : CaptureUsage();
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("demo-capture %s\n", DEMO_VERSION);
    return 0;
  }
  CatchStopSignals();
  if (!EncoderFound(options) || !OutputWritable(options) || !MusicFound(options)) return 1;
  // A recorder killed outright could not remove its temporary files; the next one does.
  RemoveStaleFilesBeside(options);
  // The soundtrack alone needs no picture.
  if (options.mode == CaptureMode::Audio) return RecordAudio(options);
  // No display is needed: SDL's offscreen driver gives a real GL context of any size, in each
  // renderer process.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  int exitCode = 0;
  if (StopSignal() != 0) {
    exitCode = Stopped(options, 0, "nothing written");
  } else {
    switch (options.mode) {
      case CaptureMode::Frames: exitCode = RecordFrames(options); break;
      case CaptureMode::Sheet: exitCode = RecordSheet(options); break;
      case CaptureMode::Video: exitCode = RecordVideo(options); break;
      case CaptureMode::Audio: break;
    }
  }
  return exitCode;
}
