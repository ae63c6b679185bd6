// The recorder's modes, each from its options to its exit code: PNG frames, a contact sheet,
// a video, the soundtrack alone.
#include "capture/modes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "capture/files.h"
#include "capture/output.h"
#include "capture/progress.h"
#include "capture/readback.h"
#include "capture/renderers.h"
#include "capture/stop.h"
#include "capture/tools.h"
#include "capture/workers.h"

namespace {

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
          FrameReadback readback;
          for (std::int32_t k = first; k < options.count; k += step)
            if (!readback.Send(FrameTime(options, k), options.width, options.height, stamped,
                               yuv420, out))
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

// "/frame-NNNNN.png", the name of the i-th frame recorded in its directory.
std::string FrameName(const CaptureOptions& options, std::int32_t i) {
  char name[40];
  std::snprintf(name, sizeof name, "/frame-%05lld.png", FrameIndex(options, i));
  return name;
}

}  // namespace

int Stopped(const CaptureOptions& options, std::int32_t done, const char* outcome) {
  std::fprintf(stderr, "demo-capture: stopped by %s after %d of %d frames; %s\n",
               SignalName(StopSignal()), done, options.count, outcome);
  return 128 + StopSignal();
}

int RecordFrames(const CaptureOptions& options) {
  if (!MakeDirectories(options.output)) {
    std::fprintf(stderr, "demo-capture: cannot make %s: %s\n", ShownText(options.output).c_str(),
                 std::strerror(errno));
    return 1;
  }
  Renderers drawn(options, false);
  Progress progress(options.count);
  FrameWorkers writers(options.width, options.height, UsableProcessors(),
                       [&](std::int32_t i, const Picture& shot) {
                         return WritePng(options.output + FrameName(options, i), shot);
                       });
  // The frames handed over are all written, a stop signal or not.
  const std::int32_t done = RecordThrough(drawn.renderers, writers, options, progress);
  progress.Finish(done);
  const std::string outcome =
      std::to_string(done) + " frames written to " + ShownText(options.output);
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
    return Stopped(options, done,
                   ("contact sheet written to " + ShownText(options.output)).c_str());
  std::printf("contact sheet of %d frames written to %s\n", options.count,
              ShownText(options.output).c_str());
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
  // None of them is needed while ffmpeg finishes, however long it takes.
  drawn.renderers.Finish();
  if (StopSignal() == 0 && done < options.count) {
    video.Close(0);
    if (!drawn.renderers.Failed())
      std::fprintf(stderr,
                   "demo-capture: ffmpeg stopped taking frames after %d of %d; %s is not written\n",
                   done, options.count, ShownText(options.output).c_str());
    return 1;
  }
  // Without a frame there is nothing to play. A stop signal may also come while ffmpeg
  // finishes: the video is still made whole, and the stop is told.
  const bool written = video.Close(done);
  if (!written)
    return StopSignal() == 0         ? 1
           : video.StoppedChecking() ? Stopped(options, done,
                                               "no video written: the stop came while ffprobe "
                                               "checked it")
                                     : Stopped(options, done, "no video written");
  std::string outcome = std::to_string(done) + " frames encoded to " + ShownText(options.output);
  if (StopSignal() != 0)
    return Stopped(
        options, done,
        (outcome + (done < options.count ? ", a video of the frames so far" : "")).c_str());
  std::printf("%s\n", outcome.c_str());
  return 0;
}

int RecordAudio(const CaptureOptions& options) {
  const SoundtrackResult sound = WriteSoundtrack(options);
  if (sound.outcome == SoundtrackOutcome::Stopped ||
      (sound.outcome == SoundtrackOutcome::Failed && StopSignal() != 0)) {
    std::fprintf(stderr, "demo-capture: stopped by %s; no soundtrack written\n",
                 SignalName(StopSignal()));
    return 128 + StopSignal();
  }
  if (sound.outcome == SoundtrackOutcome::Failed) {
    if (!sound.fault.empty())
      std::fprintf(stderr, "demo-capture: no soundtrack (%s); %s is not written\n",
                   sound.fault.c_str(), ShownText(options.output).c_str());
    return 1;
  }
  if (StopSignal() != 0) {
    std::fprintf(stderr, "demo-capture: stopped by %s; the soundtrack is written to %s\n",
                 SignalName(StopSignal()), ShownText(options.output).c_str());
    return 128 + StopSignal();
  }
  std::printf("soundtrack written to %s\n", ShownText(options.output).c_str());
  return 0;
}

bool OutputWritable(const CaptureOptions& options) {
  struct stat info;
  const bool exists = stat(options.output.c_str(), &info) == 0;
  if (options.mode == CaptureMode::Frames) {
    if (!exists) return true;
    if (!S_ISDIR(info.st_mode)) {
      std::fprintf(stderr, "demo-capture: cannot write frames to %s: it is not a directory\n",
                   ShownText(options.output).c_str());
      return false;
    }
    for (std::int32_t i = 0; i < options.count; ++i)
      if (RefuseNonRegular(options.output + FrameName(options, i))) return false;
    return true;
  }
  if (RefuseNonRegular(options.output)) return false;
  PendingFile probe;
  if (!OpenPendingFile(options.output, false, probe)) return false;
  DropPendingFile(probe);
  return true;
}

void RemoveStaleFilesBeside(const CaptureOptions& options) {
  const std::size_t slash = options.output.rfind('/');
  RemoveStaleFiles(options.mode == CaptureMode::Frames ? options.output
                   : slash == std::string::npos        ? std::string(".")
                   : slash == 0                        ? std::string("/")
                                                       : options.output.substr(0, slash));
}

bool EncoderFound(const CaptureOptions& options) {
  const bool encoded =
      options.mode == CaptureMode::Video ||
      (options.mode == CaptureMode::Audio && std::string(options.format->extension) != ".wav");
  if (!encoded) return true;
  for (const char* tool : {"ffmpeg", "ffprobe"}) {
    if (ToolOnPath(tool)) continue;
    if (options.mode == CaptureMode::Video)
      std::fprintf(stderr, "demo-capture: video needs %s: install the ffmpeg package\n", tool);
    else
      std::fprintf(stderr,
                   "demo-capture: audio to %s needs %s: install the ffmpeg package, or write a "
                   ".wav\n",
                   options.format->extension, tool);
    return false;
  }
  return true;
}

bool MusicFound(CaptureOptions& options) {
  const std::string fault = FindMusic(options);
  if (fault.empty()) return true;
  std::fprintf(stderr, "demo-capture: %s; %s is not written\n", fault.c_str(),
               ShownText(options.output).c_str());
  return false;
}
