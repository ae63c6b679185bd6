// Frames are pure functions of the clock, so several renderer processes draw them at once,
// each on a GL context of its own with the demo's state to itself, and hand them back in order.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "capture/output.h"

class FrameRenderers {
 public:
  // What a renderer process runs: draws frames first, first + step, ... below count and
  // writes each whole to out, then ends with the exit code it gives.
  using Body = std::function<int(std::int32_t first, std::int32_t step, int out)>;

  // Forks the processes. Call before any thread starts and before any descriptor opens that
  // a renderer must not hold (an encoder's pipe).
  FrameRenderers(int processes, const Body& body);
  // Ends the renderers: those still drawing find their pipe closed; all are reaped.
  void Finish();
  ~FrameRenderers() { Finish(); }
  FrameRenderers(const FrameRenderers&) = delete;
  FrameRenderers& operator=(const FrameRenderers&) = delete;

  // Reads frame k into the picture; frames are read in order. False when its renderer ended
  // without it (it has said why).
  bool Read(std::int32_t k, Picture& picture);
  // Passes frame k whole from its renderer into the video, without reading it here; frames
  // are passed in order. Says which renderer ended without its frame.
  VideoEncoder::Passed Pass(std::int32_t k, std::size_t bytes, VideoEncoder& video);
  // True once a renderer has failed.
  bool Failed() const { return failed_; }

 private:
  std::vector<pid_t> renderers_;
  std::vector<int> pipes_;
  bool failed_ = false;
};

// Frames of 4K and up, of which the recorder keeps fewer at a time.
bool LargeFrame(int width, int height);
// How many renderers suit frames of this size on the processors this process may use, and
// the GL threads each of them should take; fewer where writers in this process are busy too.
void PlanRenderers(int width, int height, std::int32_t count, bool writersBusy, int& processes,
                   int& threads);
