// Interrupt, terminate and hang-up ask the recorder to stop after the frame in hand. The
// recorder owns these signals for the whole process: the platform is told to leave them
// alone, and the renderer processes ignore them.
#pragma once

#include <cstdint>

// Catches the stop signals; called again after anything that puts in handlers of its own.
// A file-size limit then fails a write, as a full disk does, and a closed pipe fails it too,
// instead of ending the process.
void CatchStopSignals();
// 0 until a stop signal arrives, then that signal's number.
int StopSignal();
// "SIGINT" and the like.
const char* SignalName(int signal);

// How long an outside program may go on without a sign of progress once a stop signal has
// come: it may be finishing the video, but one that hangs is ended.
constexpr int StopGraceMs = 5000;
// And how long it may go on at all, progress or not: an encoder that keeps writing is not
// thereby finishing.
constexpr int StopMostMs = 60000;

// Whether to give up waiting on an outside program: after a second stop signal (a moment after
// the first) at once; after the first once the program has shown no progress (Progress) for
// StopGraceMs, or StopMostMs have passed.
class StopPatience {
 public:
  void Progress();
  bool Exhausted() const;

 private:
  std::int64_t lastProgressMs_ = -1;
};
