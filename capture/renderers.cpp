// Runs the renderer processes: one pipe each, frames dealt round in turn, read back in order.
#include "capture/renderers.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "capture/tools.h"
#include "capture/workers.h"

namespace {

// From 4K up one renderer, so that the recorder with its encoder stays under a gigabyte.
constexpr long long LargeFramePixels = 4LL * 1920 * 1080;
constexpr int MostRenderers = 4;

// The renderers still to be reaped, in a table a signal handler may read: one that has
// drawn its share and ended is reaped at once, not left a zombie while the recorder waits
// on something else (an encoder that is slow to take its frames).
volatile pid_t Unreaped[MostRenderers];

void ReapEnded(int) {
  const int saved = errno;
  for (volatile pid_t& renderer : Unreaped) {
    const pid_t pid = renderer;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) renderer = 0;
  }
  errno = saved;
}

void ReapEndedRenderers() {
  struct sigaction action {};
  action.sa_handler = ReapEnded;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace

bool LargeFrame(int width, int height) {
  return static_cast<long long>(width) * height >= LargeFramePixels;
}

void PlanRenderers(int width, int height, std::int32_t count, bool writersBusy, int& processes,
                   int& threads) {
  // PNG writers on every processor leave half of them to the renderers.
  const int processors = writersBusy ? std::max(1, UsableProcessors() / 2) : UsableProcessors();
  processes = std::min({processors, MostRenderers, LargeFrame(width, height) ? 1 : MostRenderers});
  processes = std::max(1, std::min<int>(processes, count));
  // Each GL renders with threads of its own; two each keep every processor busy while
  // another renderer reads its frame back.
  threads = std::max(1, std::min(processors, 2 * processors / processes));
}

FrameRenderers::FrameRenderers(int processes, const Body& body) {
  ReapEndedRenderers();
  processes = std::min(processes, MostRenderers);
  for (int i = 0; i < processes; ++i) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      failed_ = true;
      break;
    }
    // A larger pipe lets a renderer hand over its frame in fewer turns.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    const pid_t parent = getpid();
    const pid_t renderer = fork();
    if (renderer == 0) {
      DieWithParent(parent);
      // The recorder decides when to stop; a renderer ends when its pipe closes.
      for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_IGN);
      std::signal(SIGCHLD, SIG_DFL);
      for (int earlier : pipes_) close(earlier);
      close(fds[0]);
      // An ordinary exit, so that a checked build's leak check covers the renderer as well.
      std::exit(body(i, processes, fds[1]));
    }
    close(fds[1]);
    if (renderer < 0) {
      close(fds[0]);
      failed_ = true;
      break;
    }
    Unreaped[i] = renderer;
    // One that ended before it was in the table is reaped here.
    ReapEnded(SIGCHLD);
    renderers_.push_back(renderer);
    pipes_.push_back(fds[0]);
  }
}

void FrameRenderers::Finish() {
  // A renderer still drawing finds its pipe closed and ends.
  for (int pipe : pipes_) close(pipe);
  pipes_.clear();
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    int status = 0;
    // The handler may have reaped it already, or may reap it now: ECHILD then.
    while (Unreaped[i] != 0 && waitpid(renderers_[i], &status, 0) < 0 && errno == EINTR) {}
    Unreaped[i] = 0;
  }
  renderers_.clear();
}

bool FrameRenderers::Read(std::int32_t k, Picture& picture) {
  if (failed_ || pipes_.empty()) {
    failed_ = true;
    return false;
  }
  const int pipe = pipes_[static_cast<std::size_t>(k) % pipes_.size()];
  std::uint8_t* at = picture.pixels.data();
  std::size_t left = picture.pixels.size();
  while (left > 0) {
    const ssize_t got = read(pipe, at, left);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      failed_ = true;
      return false;
    }
    at += got;
    left -= static_cast<std::size_t>(got);
  }
  return true;
}
