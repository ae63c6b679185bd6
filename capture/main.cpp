// The recorder: renders the demo's timeline offscreen at exact clock values, at any size, to
// PNG frames, a contact sheet or a video with the soundtrack, or renders the soundtrack alone.
#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/demo_context.h"
#include "assets/picture.h"
#include "assets/screen_text.h"
#include "capture/files.h"
#include "capture/options.h"
#include "capture/output.h"
#include "capture/progress.h"
#include "capture/renderers.h"
#include "capture/stop.h"
#include "capture/workers.h"
#include "capture/yuv.h"
#include "effects/timeline.h"
#include "platform/platform.h"

namespace {

// Rows read back at a time: a strip of a frame, not the whole, is held twice over. An even
// number, so that no strip splits a pair of rows that share their 4:2:0 chroma.
constexpr int StripRows = 64;

// Renders the frame at the clock value and writes it to out, top row first: as RGB, or as
// 4:2:0 planes when yuv420 is set. A stamped frame carries its clock value in its
// bottom-left corner. False when out is closed.
bool SendFrameAt(std::int32_t elapsedMs, int width, int height, bool stamped, bool yuv420,
                 int out) {
  RenderFrame(elapsedMs);
  if (stamped) {
    char label[24];
    std::snprintf(label, sizeof label, "%d.%03d s", elapsedMs / 1000, elapsedMs % 1000);
    PrintText(8, 8, label);
  }
  // Read as the GL keeps its pixels, four bytes each, which is a plain copy; the loops below
  // turn the rows over and drop the fourth byte, or convert them. The first read waits for
  // the rendering.
  const std::size_t columns = static_cast<std::size_t>(width);
  static std::vector<std::uint8_t> read;
  static std::vector<std::uint8_t> rows;
  static std::vector<std::uint8_t> chroma;
  read.resize(columns * StripRows * 4);
  rows.resize(columns * StripRows * 3);
  // The chroma planes follow all of the luma, so they wait for the frame's last strip.
  const std::size_t chromaRow = columns / 2;
  const std::size_t chromaPlane = chromaRow * static_cast<std::size_t>(height / 2);
  if (yuv420) chroma.resize(2 * chromaPlane);
  for (int top = 0; top < height; top += StripRows) {
    const int count = std::min(StripRows, height - top);
    glReadPixels(0, height - top - count, width, count, GL_BGRA, GL_UNSIGNED_BYTE, read.data());
    const auto row = [&](int y) {
      return &read[static_cast<std::size_t>(count - 1 - y) * columns * 4];
    };
    std::size_t bytes = static_cast<std::size_t>(count) * columns;
    if (yuv420) {
      for (int y = 0; y < count; y += 2) {
        const std::size_t pair = static_cast<std::size_t>(top + y) / 2 * chromaRow;
        BgraRowsToYuv420(row(y), row(y + 1), width, &rows[y * columns], &rows[(y + 1) * columns],
                         &chroma[pair], &chroma[chromaPlane + pair]);
      }
    } else {
      for (int y = 0; y < count; ++y) {
        const std::uint8_t* in = row(y);
        std::uint8_t* rgb = &rows[static_cast<std::size_t>(y) * columns * 3];
        for (std::size_t x = 0; x < columns; ++x, in += 4, rgb += 3) {
          rgb[0] = in[2];
          rgb[1] = in[1];
          rgb[2] = in[0];
        }
      }
      bytes *= 3;
    }
    if (!WriteWhole(out, rows.data(), bytes)) return false;
  }
  return !yuv420 || WriteWhole(out, chroma.data(), chroma.size());
}

// Takes the frames in order from the renderers, each into the buffer that next() gives, and
// hands it to take, until all are taken, take fails, a renderer fails or a stop signal
// arrives; the number of frames taken.
template <typename Next, typename Take>
std::int32_t RecordEach(FrameRenderers& renderers, const CaptureOptions& options,
                        Progress& progress, Next next, Take take) {
  std::int32_t done = 0;
  while (done < options.count && StopSignal() == 0) {
    Picture& frame = next();
    if (!renderers.Read(done, frame)) {
      std::fprintf(stderr, "demo-capture: the renderer of frame %d ended without it\n", done);
      break;
    }
    if (!take(done, frame)) break;
    progress.Update(++done);
  }
  return done;
}

// Takes the frames into the workers' buffers and hands each to them, until all are handed,
// a worker or a renderer fails or a stop signal arrives; the number the workers finished.
std::int32_t RecordThrough(FrameRenderers& renderers, FrameWorkers& workers,
                           const CaptureOptions& options, Progress& progress) {
  RecordEach(
      renderers, options, progress, [&]() -> Picture& { return workers.Take(); },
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
    if (OpenDemoContext(width, height, false, DemoColorBits) == DemoContextStep::Ready) {
      PrepareDemoContext(width, height);
      SetPictureOutput(width, height);
      return true;
    }
    CloseDemoContext();
    StopVideo();
    std::fprintf(stderr, "demo-capture: no offscreen GL context of %dx%d\n", width, height);
  }
  CloseSoundtrack();
  return false;
}

// Gives back the context and window, and a soundtrack synth made ahead that nothing took.
void CloseOffscreenContext() {
  CloseDemoContext();
  StopVideo();
  CloseSoundtrack();
}

// Starts the renderer processes for the recording: each opens an offscreen context of its
// own and draws its share of the frames, stamped or not.
struct Renderers {
  Renderers(const CaptureOptions& options, bool stamped, bool yuv420 = false)
      : processes(Plan(options, threads)),
        renderers(processes, [&options, stamped, yuv420, this](std::int32_t first,
                                                               std::int32_t step, int out) {
          // llvmpipe's threads, shared out among the renderers; a number the user set stays.
          setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
          if (!OpenOffscreenContext(options.width, options.height)) return 1;
          for (std::int32_t k = first; k < options.count; k += step)
            if (!SendFrameAt(FrameTime(options, k), options.width, options.height, stamped, yuv420,
                             out))
              break;
          CloseOffscreenContext();
          return 0;
        }) {}

  static int Plan(const CaptureOptions& options, int& threads) {
    int processes = 1;
    PlanRenderers(options.width, options.height, options.count, options.mode == CaptureMode::Frames,
                  processes, threads);
    return processes;
  }

  int threads = 1;
  int processes;
  FrameRenderers renderers;
};

// Makes the directory and any missing parents, as mkdir -p does.
bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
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
  Renderers drawn(options, false);
  Progress progress(options.count);
  FrameWorkers writers(
      options.width, options.height, UsableProcessors(), [&](std::int32_t i, const Picture& shot) {
        char name[40];
        std::snprintf(name, sizeof name, "/frame-%05lld.png", FrameIndex(options, i));
        return WritePng(options.output + name, shot);
      });
  // The frames handed over are all written, a stop signal or not.
  const std::int32_t done = RecordThrough(drawn.renderers, writers, options, progress);
  progress.Finish(done);
  const std::string outcome = std::to_string(done) + " frames written to " + options.output;
  if (writers.Failed() || drawn.renderers.Failed()) return 1;
  if (StopSignal() != 0) return Stopped(options, done, outcome.c_str());
  std::printf("%s\n", outcome.c_str());
  return 0;
}

int RecordSheet(const CaptureOptions& options) {
  Renderers drawn(options, true);
  Picture frame(options.width, options.height);
  ContactSheet sheet(options, frame.width, frame.height);
  Progress progress(options.count);
  const std::int32_t done = RecordEach(
      drawn.renderers, options, progress, [&]() -> Picture& { return frame; },
      [&](std::int32_t i, const Picture& shot) {
        sheet.Place(i, shot);
        return true;
      });
  progress.Finish(done);
  // A sheet with frames missing would pass for a whole one.
  if (done < options.count)
    return StopSignal() != 0 ? Stopped(options, done, "no contact sheet written") : 1;
  if (!WritePng(options.output, sheet.picture)) return 1;
  if (StopSignal() != 0)
    return Stopped(options, done, ("contact sheet written to " + options.output).c_str());
  std::printf("contact sheet of %d frames written to %s\n", options.count, options.output.c_str());
  return 0;
}

int RecordVideo(const CaptureOptions& options) {
  // The renderers start first, so that none holds the encoder's pipe open.
  const bool yuv420 = ColourOf(*options.format, options.crf) == VideoColour::Yuv420;
  Renderers drawn(options, false, yuv420);
  VideoEncoder video;
  if (!video.Open(options)) return StopSignal() != 0 ? Stopped(options, 0, "no video written") : 1;
  Progress progress(options.count);
  std::int32_t done = 0;
  {
    // One thread feeds ffmpeg, in order, while the next frame renders.
    FrameWorkers feeder(
        options.width, options.height, 1,
        [&](std::int32_t, const Picture& shot) { return video.Write(shot); }, yuv420);
    done = RecordThrough(drawn.renderers, feeder, options, progress);
  }
  progress.Finish(done);
  if (StopSignal() == 0 && done < options.count) {
    video.Close(0);
    if (!drawn.renderers.Failed())
      std::fprintf(stderr,
                   "demo-capture: ffmpeg stopped taking frames after %d of %d; %s is not written\n",
                   done, options.count, options.output.c_str());
    return 1;
  }
  // Without a frame there is nothing to play. A stop signal may also come while ffmpeg
  // finishes: the video is still made whole, and the stop is told.
  const bool written = video.Close(done);
  if (!written) return StopSignal() != 0 ? Stopped(options, done, "no video written") : 1;
  std::string outcome = std::to_string(done) + " frames encoded to " + options.output;
  if (StopSignal() != 0)
    return Stopped(
        options, done,
        (outcome + (done < options.count ? ", a video of the frames so far" : "")).c_str());
  std::printf("%s\n", outcome.c_str());
  return 0;
}

int RecordAudio(const CaptureOptions& options) {
  const std::string fault = WriteSoundtrack(options);
  if (fault == "stopped" || (!fault.empty() && StopSignal() != 0)) {
    std::fprintf(stderr, "demo-capture: stopped by %s; no soundtrack written\n",
                 SignalName(StopSignal()));
    return 128 + StopSignal();
  }
  if (!fault.empty()) {
    if (fault != "failed")
      std::fprintf(stderr, "demo-capture: no soundtrack (%s); %s is not written\n", fault.c_str(),
                   options.output.c_str());
    return 1;
  }
  if (StopSignal() != 0) {
    std::fprintf(stderr, "demo-capture: stopped by %s; the soundtrack is written to %s\n",
                 SignalName(StopSignal()), options.output.c_str());
    return 128 + StopSignal();
  }
  std::printf("soundtrack written to %s\n", options.output.c_str());
  return 0;
}

// An output that can never be written is refused before the first frame: a file's name that
// is a directory, a directory's name that is a file, or a place where no file can be made.
bool OutputWritable(const CaptureOptions& options) {
  struct stat info;
  const bool exists = stat(options.output.c_str(), &info) == 0;
  const char* name = options.output.c_str();
  if (options.mode == CaptureMode::Frames) {
    if (!exists || S_ISDIR(info.st_mode)) return true;
    std::fprintf(stderr, "demo-capture: cannot write frames to %s: it is not a directory\n", name);
    return false;
  }
  if (exists && S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "demo-capture: cannot write %s: it is a directory\n", name);
    return false;
  }
  PendingFile probe;
  if (!OpenPendingFile(options.output, false, probe)) return false;
  DropPendingFile(probe);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CaptureOptions options;
  std::string error;
  if (!ParseCaptureOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "demo-capture: %s\n\n%s", error.c_str(), CaptureUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(CaptureUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("demo-capture %s\n", DEMO_VERSION);
    return 0;
  }
  CatchStopSignals();
  if (!OutputWritable(options)) return 1;
  // A video or a soundtrack never goes without its music unless that is asked for.
  const std::string noMusic = FindMusic(options);
  if (!noMusic.empty()) {
    std::fprintf(stderr, "demo-capture: %s; %s is not written\n", noMusic.c_str(),
                 options.output.c_str());
    return 1;
  }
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
