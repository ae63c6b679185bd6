// Turns the stop signals into a flag that the recording loop reads after every frame.
#include "capture/stop.h"

#include <csignal>
#include <cstring>

namespace {

volatile std::sig_atomic_t Received;

void OnStopSignal(int signal) {
  if (Received == 0) Received = signal;
}

}  // namespace

void CatchStopSignals() {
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
