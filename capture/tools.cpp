// Starts and waits for the outside programs the recorder drives: never through a shell.
#include "capture/tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

pid_t StartTool(std::vector<std::string> args, int input, int output, std::string& fault) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t tool = -1;
  const int spawned = posix_spawnp(&tool, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) return tool;
  fault = "cannot start " + args[0] + ": " + std::strerror(spawned);
  return -1;
}

bool ToolSucceeded(pid_t tool) {
  int status = 0;
  pid_t waited = -1;
  while (tool > 0 && (waited = waitpid(tool, &status, 0)) < 0 && errno == EINTR) {}
  return tool > 0 && waited == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ToolOutput(const std::vector<std::string>& args, std::string& output) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::string fault;
  const pid_t tool = StartTool(args, -1, fds[1], fault);
  close(fds[1]);
  output.clear();
  char block[4096];
  for (;;) {
    const ssize_t got = read(fds[0], block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(block, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  return ToolSucceeded(tool);
}
