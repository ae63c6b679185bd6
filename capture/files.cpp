// Output files that appear whole or not at all: each is written under a hidden temporary name
// in its own directory and renamed into place once complete. The temporary names carry the
// recorder's process id, and the recorder holds a lock on each file while it lives, so that a
// later run can tell what a killed one left behind from what a live one is writing.
#include "capture/files.h"

#include "capture/options.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Beside an output: ".NAME.capture-PID-XXXXXX[.EXT]"; in TMPDIR: "demo-capture-PID-XXXXXX".
constexpr char BesideMark[] = ".capture-";
constexpr char ScratchMark[] = "demo-capture-";
constexpr std::size_t RandomLength = 6;

// mkstemp makes files readable by their owner alone; a finished file gets the usual mode.
mode_t FileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string ScratchDirectory() {
  const char* directory = std::getenv("TMPDIR");
  return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

// Makes the file from the template (random letters before a suffix of suffixLength), locked
// and closed on exec; -1 when it cannot.
int MakeLocked(std::string& temp, std::size_t suffixLength) {
  const int fd = mkostemps(temp.data(), static_cast<int>(suffixLength), O_CLOEXEC);
  if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// The process id in a name of this recorder's temporary files, after the mark at `at`
// ("PID-XXXXXX" and then the end or an extension without dots); 0 when it is not one.
pid_t OwnerIn(const std::string& name, std::size_t at, bool extensionAllowed) {
  std::size_t end = at;
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
  if (end == at || end - at > 9 || end >= name.size() || name[end] != '-') return 0;
  const std::size_t random = end + 1;
  if (name.size() < random + RandomLength) return 0;
  for (std::size_t i = random; i < random + RandomLength; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
  const std::size_t rest = random + RandomLength;
  if (rest != name.size() &&
      (!extensionAllowed || name[rest] != '.' || name.find('.', rest + 1) != std::string::npos))
    return 0;
  return static_cast<pid_t>(std::atol(name.c_str() + at));
}

// The name, or as much of it as leaves room for `more` bytes in a name the directory takes (cut
// where no UTF-8 character is split): the process id and the random letters after it keep a
// shortened name apart from every other.
std::string ShortenedName(const std::string& directory, const std::string& name, std::size_t more) {
  const long longest = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  const std::size_t most = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
  if (name.size() + more <= most) return name;
  std::size_t keep = most > more ? most - more : 0;
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep);
}

pid_t StaleOwner(const std::string& name, bool scratch) {
  if (scratch)
    return name.compare(0, sizeof ScratchMark - 1, ScratchMark) == 0
               ? OwnerIn(name, sizeof ScratchMark - 1, false)
               : 0;
  if (name.size() < 2 || name[0] != '.') return 0;
  const std::size_t mark = name.rfind(BesideMark);
  if (mark == std::string::npos) return 0;
  return OwnerIn(name, mark + sizeof BesideMark - 1, true);
}

void RemoveStaleIn(const std::string& directory, bool scratch) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    const pid_t owner = StaleOwner(name, scratch);
    // A live recorder's, or one whose process id has been taken again: left alone.
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = directory + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    const bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
    // Nobody holds its lock: no process that still has it open is writing it.
    if (ours && flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0)
      std::fprintf(stderr,
                   "demo-capture: removed %s, left behind by a recorder (process %d) that was "
                   "killed\n",
                   ShownText(path).c_str(), static_cast<int>(owner));
    close(fd);
  }
  closedir(listing);
}

}  // namespace

bool RefuseNonRegular(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  const char* kind = S_ISDIR(info.st_mode)    ? "a directory"
                     : S_ISCHR(info.st_mode)  ? "a character device"
                     : S_ISBLK(info.st_mode)  ? "a block device"
                     : S_ISFIFO(info.st_mode) ? "a FIFO"
                     : S_ISSOCK(info.st_mode) ? "a socket"
                                              : "not a regular file";
  std::fprintf(stderr,
               "demo-capture: cannot write %s: it is %s, which a recording never replaces\n",
               ShownText(path).c_str(), kind);
  return true;
}

bool OpenPendingFile(const std::string& path, bool keepExtension, PendingFile& file) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = path.substr(nameAt);
  const std::size_t dot = name.rfind('.');
  const std::string extension =
      keepExtension && dot != std::string::npos && dot > 0 ? name.substr(dot) : std::string();
  const std::string directory = path.substr(0, nameAt);
  const std::string mark = BesideMark + std::to_string(getpid()) + "-XXXXXX" + extension;
  std::string temp = directory + "." + ShortenedName(directory, name, 1 + mark.size()) + mark;
  const int fd = MakeLocked(temp, extension.size());
  if (fd < 0) {
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", ShownText(path).c_str(),
                 std::strerror(errno));
    return false;
  }
  fchmod(fd, FileMode());
  file.path = path;
  file.temp = temp;
  file.fd = fd;
  return true;
}

bool OpenScratchFile(PendingFile& file, std::string& fault) {
  const std::string directory = ScratchDirectory();
  std::string temp = directory + "/" + ScratchMark + std::to_string(getpid()) + "-XXXXXX";
  const int fd = MakeLocked(temp, 0);
  if (fd < 0) {
    fault = "cannot make a file in " + ShownText(directory) + ": " + std::strerror(errno);
    return false;
  }
  file.path.clear();
  file.temp = temp;
  file.fd = fd;
  return true;
}

bool CommitPendingFile(PendingFile& file) {
  if (RefuseNonRegular(file.path)) {
    DropPendingFile(file);
    return false;
  }
  if (std::rename(file.temp.c_str(), file.path.c_str()) == 0) {
    file.temp.clear();
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    return true;
  }
  std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", ShownText(file.path).c_str(),
               std::strerror(errno));
  DropPendingFile(file);
  return false;
}

void DropPendingFile(PendingFile& file) {
  // Removed before its lock goes, so that no later run takes it for a dead recorder's.
  if (!file.temp.empty()) unlink(file.temp.c_str());
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  file.temp.clear();
}

void RemoveStaleFiles(const std::string& directory) {
  RemoveStaleIn(directory, false);
  RemoveStaleIn(ScratchDirectory(), true);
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
