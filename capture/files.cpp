// Output files that appear whole or not at all: each is written under a hidden temporary name
// in its own directory and renamed into place once complete.
#include "capture/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// mkstemp makes files readable by their owner alone; a finished file gets the usual mode.
mode_t FileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

bool OpenPendingFile(const std::string& path, bool keepExtension, PendingFile& file) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = path.substr(nameAt);
  const std::size_t dot = name.rfind('.');
  const std::string extension =
      keepExtension && dot != std::string::npos && dot > 0 ? name.substr(dot) : std::string();
  std::string temp = path.substr(0, nameAt) + "." + name + ".XXXXXX" + extension;
  const int fd = mkstemps(temp.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  fchmod(fd, FileMode());
  file.path = path;
  file.temp = temp;
  file.fd = fd;
  return true;
}

bool CommitPendingFile(PendingFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  if (std::rename(file.temp.c_str(), file.path.c_str()) == 0) {
    file.temp.clear();
    return true;
  }
  std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", file.path.c_str(),
               std::strerror(errno));
  DropPendingFile(file);
  return false;
}

void DropPendingFile(PendingFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  if (!file.temp.empty()) unlink(file.temp.c_str());
  file.temp.clear();
}

bool WriteWhole(int fd, const std::uint8_t* at, std::size_t left) {
  while (left > 0) {
    const ssize_t written = write(fd, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}
