// The recorder: renders the demo's timeline offscreen at exact clock values, at any size, to
// PNG frames, a contact sheet or a video with the soundtrack, or renders the soundtrack alone.
// Here only the command line is read and the mode it names is started.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#include "capture/modes.h"
#include "capture/options.h"
#include "capture/stop.h"

namespace {

// The help or the version; a write that fails (a full disk, a closed standard output) is an
// error.
int Print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "demo-capture: write error: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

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
  if (options.help)
    return Print(options.modeGiven ? CaptureModeUsage(options.mode) : CaptureUsage());
  if (options.version)
    return Print("demo-capture (64K Demo) " DEMO_VERSION
                 "\n"
                 "Copyright (C) 2026 The 64K Demo developers\n"
                 "License: MIT, free to use, change and share.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n");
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
