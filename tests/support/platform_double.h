// A scriptable stand-in for the platform seam: it records every call with its arguments,
// fails the steps a test names, hands out queued events and a fake tick count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform_double {

// Back to a platform on which every step succeeds, with an empty log and queue.
void Reset();

// The operation of that name fails: it returns false. "DetachGLContext" names
// MakeGLContextCurrent(false), "MakeGLContextCurrent" the call with true; "DeviceContext",
// "ChoosePixelFormat" and "SetPixelFormat" fail CreateGLContext in that step.
void Fail(const std::string& operation);

// Handed out by PollEvent, in order, before it reports an empty queue.
void QueueEvent(const Event& event);
inline void QueueCloseRequest() { QueueEvent({EventKind::CloseRequest, 0, 0, 0}); }
inline void QueueKey(bool down, int key) {
  QueueEvent({down ? EventKind::KeyDown : EventKind::KeyUp, key, 0, 0});
}

// The tick count: each read returns the current value, then adds the step.
void SetTick(std::uint32_t tick, std::uint32_t step = 0);

// Readings handed out one per read, before the tick above takes over again.
void SetTickReadings(std::vector<std::uint32_t> readings);

// Called after every buffer swap with the number of frames swapped so far; may queue
// events or move the tick. The run is cut short after a safety limit of frames.
void OnFrameSwapped(std::function<void(int frame)> hook);

// Every call so far, as "Operation(arg, arg)".
const std::vector<std::string>& Calls();
// Only the calls whose text starts with the prefix.
std::vector<std::string> CallsStartingWith(const std::string& prefix);
// Writes a line into the log, for probes standing in for routines of the demo.
void Record(const std::string& line);
// The log line of an event handed out by PollEvent.
std::string Polled(const Event& event);

}  // namespace platform_double
