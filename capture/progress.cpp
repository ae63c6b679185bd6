// Writes the recording's progress line: rewritten in place on a terminal, final line only
// anywhere else.
#include "capture/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

// A terminal line is rewritten at most this often, however fast the frames come.
constexpr double RefreshSeconds = 0.2;

}  // namespace

Progress::Progress(std::int32_t total)
    : total_(total), terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

double Progress::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::Update(std::int32_t done) {
  if (!terminal_) return;
  const double seconds = Seconds();
  if (shownAt_ >= 0 && seconds - shownAt_ < RefreshSeconds && done < total_) return;
  shownAt_ = seconds;
  const double rate = seconds > 0 ? done / seconds : 0;
  const long left = rate > 0 ? static_cast<long>((total_ - done) / rate + 0.5) : 0;
  std::fprintf(stderr, "\r%d/%d frames, %.1f frames/s, %ld:%02ld left\033[K", done, total_, rate,
               left / 60, left % 60);
  std::fflush(stderr);
}

void Progress::Finish(std::int32_t done) {
  const double seconds = Seconds();
  std::fprintf(stderr, "%s%d/%d frames in %.1f s, %.1f frames/s\n", terminal_ ? "\r\033[K" : "",
               done, total_, seconds, seconds > 0 ? done / seconds : 0.0);
}
