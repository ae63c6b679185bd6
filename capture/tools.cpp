// Starts and waits for the outside programs the recorder drives: never through a shell, and
// never waited for without end once the user has asked the recorder to stop.
#include "capture/tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "capture/stop.h"

extern char** environ;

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

pid_t StartTool(std::vector<std::string> args, int input, int output, std::string& fault,
                bool quiet) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // ffmpeg reads commands from its standard input: left the recorder's, it would eat what a
  // script meant for the commands after it.
  if (input >= 0)
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The recorder's handlers and ignored signals are not the program's.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t tool = -1;
  const int spawned = posix_spawnp(&tool, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) return tool;
  fault = "cannot start " + ShownToolText(args[0]) + ": " + std::strerror(spawned);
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
    patience.Progress();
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
