// Output files that a reader sees whole or not at all, and the temporary files behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file being written: a hidden temporary file beside its final path (or, with no path, a
// scratch file in TMPDIR). Its descriptor stays open, holding a lock that tells a later run
// its recorder is alive, until it is committed or dropped.
struct PendingFile {
  std::string path;
  std::string temp;
  int fd = -1;
};

// Whether something other than a regular file (a device, a FIFO, a socket, a directory)
// stands at path: a recording never replaces one. Says so on standard error when it does.
bool RefuseNonRegular(const std::string& path);

// Makes a new temporary file in path's directory (keeping path's extension where asked, for
// a program that chooses a format by it); false, with a message, when none can be made.
bool OpenPendingFile(const std::string& path, bool keepExtension, PendingFile& file);
// Makes a scratch file in TMPDIR (or /tmp), which nothing renames: false, with why in fault.
bool OpenScratchFile(PendingFile& file, std::string& fault);
// Closes the descriptor if still open and renames the file into place; false, with a message
// and the temporary file removed, when the rename fails or something that is not a regular
// file has come to stand at the path.
bool CommitPendingFile(PendingFile& file);
// Closes the descriptor if still open and removes the temporary file.
void DropPendingFile(PendingFile& file);

// Removes the temporary files that recorders killed outright (SIGKILL cannot be caught) left
// behind in the directory, and in TMPDIR: only files of this user, named as this recorder
// names them, whose recorder's process is gone and whose lock nobody holds. Says so for each.
void RemoveStaleFiles(const std::string& directory);

// Writes all the bytes to the descriptor, whatever short writes and interruptions it takes;
// false when it fails or its reader has gone.
bool WriteWhole(int fd, const std::uint8_t* at, std::size_t left);
