// How far a recording has come, on standard error.
#pragma once

#include <chrono>
#include <cstdint>

// On a terminal one line, rewritten in place, shows the frames done, the total, the frames
// per second and the time left; elsewhere only the final line is written.
class Progress {
 public:
  explicit Progress(std::int32_t total);
  // After each frame: done frames are finished.
  void Update(std::int32_t done);
  // The final line, also after a stop or a failure.
  void Finish(std::int32_t done);

 private:
  double Seconds() const;

  std::int32_t total_;
  bool terminal_;
  std::chrono::steady_clock::time_point start_;
  double shownAt_ = -1;
};
