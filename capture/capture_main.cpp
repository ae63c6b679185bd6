// The recorder: renders the demo's timeline offscreen at exact, evenly spaced clock values,
// at any size, to PNG frames, a contact sheet or an MP4 video with the soundtrack.
#include <GL/gl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/demo_context.h"
#include "assets/picture.h"
#include "assets/screen_text.h"
#include "capture/capture_options.h"
#include "capture/capture_output.h"
#include "capture/capture_progress.h"
#include "capture/capture_stop.h"
#include "capture/capture_workers.h"
#include "effects/frame.h"
#include "platform/platform.h"

namespace {

// Renders the frame at the clock value and reads it back, top row first; a stamped frame
// carries its clock value in its bottom-left corner. The read waits for the rendering.
void RenderAt(std::int32_t elapsedMs, Picture& picture, bool stamped) {
  RenderFrame(elapsedMs);
  if (stamped) {
    char label[24];
    std::snprintf(label, sizeof label, "%d.%03d s", elapsedMs / 1000, elapsedMs % 1000);
    PrintText(8, 8, label);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  static std::vector<std::uint8_t> bottomUp;
  bottomUp.resize(picture.pixels.size());
  glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(picture.height - 1 - y) * row], row);
}

// Renders the frames in order, each into the buffer that next() gives, and hands it to take,
// until all are taken, take fails or a stop signal arrives; the number of frames taken.
template <typename Next, typename Take>
std::int32_t RecordEach(const CaptureOptions& options, Progress& progress, bool stamped, Next next,
                        Take take) {
  std::int32_t done = 0;
  while (done < options.count && StopSignal() == 0) {
    Picture& frame = next();
    RenderAt(FrameTime(options, done), frame, stamped);
    if (!take(done, frame)) break;
    progress.Update(++done);
  }
  return done;
}

// Renders the frames into the workers' buffers and hands each to them, until all are handed,
// a worker fails or a stop signal arrives; the number of frames the workers finished.
std::int32_t RecordThrough(FrameWorkers& workers, const CaptureOptions& options, Progress& progress) {
  RecordEach(options, progress, false, [&]() -> Picture& { return workers.Take(); },
             [&](std::int32_t i, Picture& shot) {
               workers.Hand(i, shot);
               return !workers.Failed();
             });
  return workers.Finish();
}

// After a stop signal: what was recorded, and the exit code, 128 and the signal's number.
int Stopped(const CaptureOptions& options, std::int32_t done, const char* outcome) {
  std::fprintf(stderr, "demo-capture: stopped by %s after %d of %d frames; %s\n",
               SignalName(StopSignal()), done, options.count, outcome);
  return 128 + StopSignal();
}

// An offscreen window of the output's size with the demo's GL context and assets, made as the
// demo makes them, drawing the demo's picture scaled into it; failures go to standard error.
bool OpenOffscreenContext(int width, int height) {
  if (StartVideo()) {
    const DemoContextStep reached = OpenDemoContext(width, height, false, DemoColorBits, nullptr);
    if (reached == DemoContextStep::Ready) {
      SetPictureOutput(width, height);
      return true;
    }
    if (reached > DemoContextStep::CreateGLContext) DeleteGLContext();
    if (reached > DemoContextStep::OpenWindow) CloseWindow();
    StopVideo();
    std::fprintf(stderr, "demo-capture: no offscreen GL context of %dx%d\n", width, height);
  }
  CloseSoundtrack();
  return false;
}

// Gives back the context and window, and a soundtrack synth made ahead that nothing took.
void CloseOffscreenContext() {
  MakeGLContextCurrent(false);
  DeleteGLContext();
  CloseWindow();
  StopVideo();
  CloseSoundtrack();
}

// Makes the directory and any missing parents, as mkdir -p does.
bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

int RecordFrames(const CaptureOptions& options) {
  if (!MakeDirectories(options.output)) {
    std::fprintf(stderr, "demo-capture: cannot make %s: %s\n", options.output.c_str(),
                 std::strerror(errno));
    return 1;
  }
  Progress progress(options.count);
  FrameWorkers writers(options.width, options.height, UsableProcessors(),
                       [&](std::int32_t i, const Picture& shot) {
                         char name[32];
                         std::snprintf(name, sizeof name, "/frame-%05d.png", i);
                         return WritePng(options.output + name, shot);
                       });
  // The frames handed over are all written, a stop signal or not.
  const std::int32_t done = RecordThrough(writers, options, progress);
  progress.Finish(done);
  const std::string outcome = std::to_string(done) + " frames written to " + options.output;
  if (writers.Failed()) return 1;
  if (StopSignal() != 0) return Stopped(options, done, outcome.c_str());
  std::printf("%s\n", outcome.c_str());
  return 0;
}

int RecordSheet(const CaptureOptions& options) {
  Picture frame(options.width, options.height);
  ContactSheet sheet(options, frame.width, frame.height);
  Progress progress(options.count);
  const std::int32_t done = RecordEach(options, progress, true, [&]() -> Picture& { return frame; },
                                       [&](std::int32_t i, const Picture& shot) {
                                         sheet.Place(i, shot);
                                         return true;
                                       });
  progress.Finish(done);
  // A sheet with frames missing would pass for a whole one.
  if (done < options.count) return StopSignal() != 0 ? Stopped(options, done, "no contact sheet written") : 1;
  if (!WritePng(options.output, sheet.picture)) return 1;
  if (StopSignal() != 0) return Stopped(options, done, ("contact sheet written to " + options.output).c_str());
  std::printf("contact sheet of %d frames written to %s\n", options.count, options.output.c_str());
  return 0;
}

int RecordVideo(const CaptureOptions& options) {
  VideoEncoder video;
  if (!video.Open(options, options.width, options.height))
    return StopSignal() != 0 ? Stopped(options, 0, "no video written") : 1;
  Progress progress(options.count);
  std::int32_t done = 0;
  {
    // One thread feeds ffmpeg, in order, while the next frame renders.
    FrameWorkers feeder(options.width, options.height, 1,
                        [&](std::int32_t, const Picture& shot) { return video.Write(shot); });
    done = RecordThrough(feeder, options, progress);
  }
  progress.Finish(done);
  const bool stopped = StopSignal() != 0;
  if (!stopped && done < options.count) {
    video.Close(false);
    std::fprintf(stderr, "demo-capture: ffmpeg stopped taking frames after %d of %d; %s is not written\n",
                 done, options.count, options.output.c_str());
    return 1;
  }
  // Without a frame there is nothing to play.
  if (!video.Close(done > 0)) return stopped ? Stopped(options, done, "no video written") : 1;
  const std::string outcome = std::to_string(done) + " frames encoded to " + options.output;
  if (stopped) return Stopped(options, done, (outcome + ", a video of the frames so far").c_str());
  std::printf("%s\n", outcome.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CaptureOptions options;
  std::string error;
  if (!ParseCaptureOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "demo-capture: %s\n\n%s", error.c_str(), CaptureUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(CaptureUsage, stdout);
    return 0;
  }
  // No display is needed: SDL's offscreen driver gives a real GL context of any size.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  CatchStopSignals();
  // Only a video has a soundtrack: its synth is made while the frames' context is set up.
  if (options.mode == CaptureMode::Video) PreloadSoundtrack();
  if (!OpenOffscreenContext(options.width, options.height)) return 1;
  // Starting the video puts in handlers of SDL's own; the recorder's come back on top.
  CatchStopSignals();

  int exitCode = 0;
  if (StopSignal() != 0) {
    exitCode = Stopped(options, 0, "nothing written");
  } else {
    switch (options.mode) {
      case CaptureMode::Frames: exitCode = RecordFrames(options); break;
      case CaptureMode::Sheet: exitCode = RecordSheet(options); break;
      case CaptureMode::Video: exitCode = RecordVideo(options); break;
    }
  }
  CloseOffscreenContext();
  return exitCode;
}
