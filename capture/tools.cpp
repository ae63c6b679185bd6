// Starts and waits for the outside programs the recorder drives: never through a shell, and
// never waited for without end once the user has asked the recorder to stop.
#include "capture/tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "capture/stop.h"

namespace {

// How often a wait looks at the stop signals and the program's progress.
constexpr int WatchPeriodMs = 100;
constexpr std::size_t KeptOutputBytes = 64 * 1024;
constexpr std::size_t ShownTextBytes = 160;

// A descriptor that becomes readable when the process ends; -1 where the system has none.
int ProcessHandle(pid_t process) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, process, 0));
#else
  (void)process;
  return -1;
#endif
}

long long FileSize(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size)
                                                         : -1;
}

// Ends the program and whatever it started (it leads a group of its own).
void EndTool(pid_t tool) {
  kill(-tool, SIGKILL);
  kill(tool, SIGKILL);
}

}  // namespace

void DieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the line above: then nothing would come.
  if (getppid() != parent) _exit(127);
}

pid_t StartTool(std::vector<std::string> args, int input, int output, std::string& fault,
                bool quiet) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The child tells through this pipe why the program could not be started; it closes
  // unwritten once the program runs.
  int told[2];
  if (pipe2(told, O_CLOEXEC) != 0) {
    fault = "cannot start " + ShownToolText(args[0]) + ": " + std::strerror(errno);
    return -1;
  }
  const pid_t parent = getpid();
  const pid_t tool = fork();
  if (tool == 0) {
    // Only calls that are safe in the child of a threaded process, up to the program.
    DieWithParent(parent);
    // In a group of its own: a Ctrl-C at the terminal reaches the recorder alone.
    setpgid(0, 0);
    // ffmpeg reads commands from its standard input: left the recorder's, it would eat what a
    // script meant for the commands after it.
    const int in = input >= 0 ? input : open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in >= 0 && in != STDIN_FILENO) dup2(in, STDIN_FILENO);
    if (output >= 0 && output != STDOUT_FILENO) dup2(output, STDOUT_FILENO);
    const int quieted = quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    if (quieted >= 0) dup2(quieted, STDERR_FILENO);
    // The recorder's handlers and ignored signals are not the program's.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGCHLD})
      sigaction(signal, &defaults, nullptr);
    execvp(argv[0], argv.data());
    const int error = errno;
    ssize_t ignored = write(told[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(told[1]);
  int error = tool < 0 ? errno : 0;
  if (tool > 0) {
    while (read(told[0], &error, sizeof error) < 0 && errno == EINTR) {}
    if (error != 0)
      while (waitpid(tool, nullptr, 0) < 0 && errno == EINTR) {}
  }
  close(told[0]);
  if (error == 0) return tool;
  fault = "cannot start " + ShownToolText(args[0]) + ": " + std::strerror(error);
  return -1;
}

bool ToolSucceeded(pid_t tool, const std::string& progressPath) {
  if (tool <= 0) return false;
  const int handle = ProcessHandle(tool);
  StopPatience patience;
  long long size = FileSize(progressPath);
  int status = 0;
  bool ended = false;
  for (;;) {
    const pid_t waited = waitpid(tool, &status, WNOHANG);
    ended = waited == tool;
    if (ended || (waited < 0 && errno != EINTR)) break;
    const long long now = FileSize(progressPath);
    if (now != size) {
      size = now;
      patience.Progress();
    }
    if (patience.Exhausted()) {
      EndTool(tool);
      while (waitpid(tool, &status, 0) < 0 && errno == EINTR) {}
      break;
    }
    // A stop signal cuts the wait short, whether the system tells of the end or not.
    if (handle >= 0) {
      pollfd exited{handle, POLLIN, 0};
      poll(&exited, 1, WatchPeriodMs);
    } else {
      usleep(WatchPeriodMs * 1000);
    }
  }
  if (handle >= 0) close(handle);
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ToolOutput(const std::vector<std::string>& args, std::string& output) {
  output.clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::string fault;
  const pid_t tool = StartTool(args, -1, fds[1], fault, true);
  close(fds[1]);
  StopPatience patience;
  char block[4096];
  while (tool > 0 && !patience.Exhausted()) {
    pollfd readable{fds[0], POLLIN, 0};
    if (poll(&readable, 1, WatchPeriodMs) <= 0) continue;
    const ssize_t got = read(fds[0], block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // What it says is no progress: one that talks on after a stop is ended all the same.
    // A program that talks without end is still read to its end, but not kept.
    const std::size_t room = KeptOutputBytes - output.size();
    output.append(block, std::min(room, static_cast<std::size_t>(got)));
  }
  close(fds[0]);
  return ToolSucceeded(tool);
}

bool WriteToTool(int fd, const std::uint8_t* at, std::size_t left) {
  StopPatience patience;
  while (left > 0) {
    const ssize_t written = write(fd, at, left);
    if (written > 0) {
      at += written;
      left -= static_cast<std::size_t>(written);
      patience.Progress();
      continue;
    }
    if (written < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (patience.Exhausted()) return false;
    pollfd room{fd, POLLOUT, 0};
    poll(&room, 1, WatchPeriodMs);
  }
  return true;
}

bool ToolOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  // Where PATH is unset, posix_spawnp looks where confstr's default path says.
  std::string folders = path ? path : "/bin:/usr/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    // An empty entry is the current folder.
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string file = folder + "/" + name;
    struct stat info;
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0)
      return true;
    if (end == folders.size()) return false;
    start = end + 1;
  }
}

std::string ShownToolText(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (shown.size() == ShownTextBytes) return shown + "...";
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7f ? c : '?';
  }
  return shown;
}
