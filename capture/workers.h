// Recorded frames handed to worker threads (PNG encoding) while the next frames render, in a
// few buffers that are reused.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/output.h"

class FrameWorkers {
 public:
  // Frame index and picture; false when the frame could not be written (the work has said why).
  using Work = std::function<bool(std::int32_t index, const Picture& picture)>;

  // With one thread the frames are worked on strictly in order. The buffers are RGB.
  FrameWorkers(int width, int height, int threads, Work work);
  ~FrameWorkers();
  FrameWorkers(const FrameWorkers&) = delete;
  FrameWorkers& operator=(const FrameWorkers&) = delete;

  // A buffer for the next frame; waits while every buffer is still being worked on.
  Picture& Take();
  // Hands a taken buffer over as frame index; it is given back once worked on.
  void Hand(std::int32_t index, Picture& picture);
  // True once any frame has failed.
  bool Failed();
  // Waits for every frame handed over; the number that were written.
  std::int32_t Finish();

 private:
  struct Job {
    std::int32_t index;
    Picture* picture;
  };

  void Run();

  Work work_;
  std::vector<Picture> buffers_;
  std::vector<Picture*> free_;
  std::deque<Job> jobs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int busy_ = 0;
  bool closing_ = false;
  bool failed_ = false;
  std::int32_t written_ = 0;
  std::vector<std::thread> threads_;
};

// The processors this process may run on (as taskset leaves them), at least one.
int UsableProcessors();
