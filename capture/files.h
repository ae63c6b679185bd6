// Output files that a reader sees whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file being written: a hidden temporary file beside its final path.
struct PendingFile {
  std::string path;
  std::string temp;
  int fd = -1;
};

// Makes a new temporary file in path's directory (keeping path's extension where asked, for
// a program that chooses a format by it); false, with a message, when none can be made.
bool OpenPendingFile(const std::string& path, bool keepExtension, PendingFile& file);
// Closes the descriptor if still open and renames the file into place; false, with a message
// and the temporary file removed, when the rename fails.
bool CommitPendingFile(PendingFile& file);
// Closes the descriptor if still open and removes the temporary file.
void DropPendingFile(PendingFile& file);

// Writes all the bytes to the descriptor, whatever short writes and interruptions it takes;
// false when it fails or its reader has gone.
bool WriteWhole(int fd, const std::uint8_t* at, std::size_t left);
