// Turns the stop signals into a flag that the recording loop reads after every frame, and
// into a limit on how long the recorder waits for its outside programs after one.
#include "capture/stop.h"

#include <time.h>

#include <csignal>
#include <cstring>

#include "platform/platform.h"

namespace {

volatile std::sig_atomic_t Received;
volatile std::sig_atomic_t Count;
// When the first one came, in ms of the monotonic clock (clock_gettime is safe in a handler).
volatile std::int64_t FirstAtMs;

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A signal sent to the process and to its group at once (as timeout sends it) arrives twice
// in a moment; a second one asked for comes later than that.
constexpr std::int64_t RepeatedAfterMs = 250;

void OnStopSignal(int signal) {
  if (Received == 0) {
    FirstAtMs = NowMs();
    Received = signal;
    Count = 1;
  } else if (NowMs() - FirstAtMs >= RepeatedAfterMs) {
    Count = 2;
  }
}

}  // namespace

void CatchStopSignals() {
  // The platform would otherwise turn them into a window's close request in every renderer.
  KeepStopSignals();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int signal : signals) sigaction(signal, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader that went away (a closed standard error, an encoder that died) fails the write,
  // which the recorder notices where it matters, instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return Received; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void StopPatience::Progress() { lastProgressMs_ = NowMs(); }

bool StopPatience::Exhausted() const {
  if (Received == 0) return false;
  if (Count >= 2) return true;
  const std::int64_t now = NowMs();
  if (now - FirstAtMs >= StopMostMs) return true;
  // Progress made before the signal counts from the signal.
  const std::int64_t since = lastProgressMs_ > FirstAtMs ? lastProgressMs_ : FirstAtMs;
  return now - since >= StopGraceMs;
}
