// A scriptable stand-in for the platform seam: it records every call with its arguments,
// fails the steps a test names, hands out queued messages and a fake tick count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace platform_double {

// Back to a platform on which every step succeeds, with an empty log and queue.
void Reset();

// The operation of that name fails: it returns 0, false or an error code.
void Fail(const std::string& operation);

// What ChangeDisplayMode answers to a switch request (restores always succeed).
void SetDisplayChangeResult(std::int32_t result);

// Handed out by PeekWindowMessage, in order, before it reports an empty queue.
void QueueMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

// The tick count: each read returns the current value, then adds the step.
void SetTick(std::uint32_t tick, std::uint32_t step = 0);

// Readings handed out one per read, before the tick above takes over again.
void SetTickReadings(std::vector<std::uint32_t> readings);

// Called after every buffer swap with the number of frames swapped so far; may queue
// messages or move the tick. The run is cut short after a safety limit of frames.
void OnFrameSwapped(std::function<void(int frame)> hook);

// The answers of the music device: the result of each request type and the port.
void SetMusicResult(std::uint32_t command, std::uint32_t result);
void SetMusicPort(std::uintptr_t port);

// Every call so far, as "Operation(arg, arg)".
const std::vector<std::string>& Calls();
// Only the calls whose text starts with the prefix.
std::vector<std::string> CallsStartingWith(const std::string& prefix);
// Writes a line into the log, for probes standing in for routines of the demo.
void Record(const std::string& line);

}  // namespace platform_double
