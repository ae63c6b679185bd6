// The worker threads behind the recorder's outputs: a queue of frames, a pool of buffers.
#include "capture/workers.h"

#include <sched.h>

#include <algorithm>
#include <utility>

int UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

FrameWorkers::FrameWorkers(int width, int height, int threads, Work work) : work_(std::move(work)) {
  // One buffer per thread, one being rendered into and one waiting, so that neither side idles.
  buffers_.reserve(static_cast<std::size_t>(threads) + 2);
  for (int i = 0; i < threads + 2; ++i) buffers_.emplace_back(width, height);
  for (Picture& buffer : buffers_) free_.push_back(&buffer);
  for (int i = 0; i < threads; ++i) threads_.emplace_back(&FrameWorkers::Run, this);
}

FrameWorkers::~FrameWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

Picture& FrameWorkers::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !free_.empty(); });
  Picture* picture = free_.back();
  free_.pop_back();
  return *picture;
}

void FrameWorkers::Hand(std::int32_t index, Picture& picture) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{index, &picture});
  }
  changed_.notify_all();
}

bool FrameWorkers::Failed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

std::int32_t FrameWorkers::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  return written_;
}

void FrameWorkers::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    const Job job = jobs_.front();
    jobs_.pop_front();
    ++busy_;
    // After a failure the rest are dropped: a video has lost its encoder, the frames their disk.
    const bool skip = failed_;
    lock.unlock();
    const bool written = !skip && work_(job.index, *job.picture);
    lock.lock();
    --busy_;
    if (written)
      ++written_;
    else
      failed_ = true;
    free_.push_back(job.picture);
    changed_.notify_all();
  }
}
