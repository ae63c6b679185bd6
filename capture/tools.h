// The outside programs the recorder drives (ffmpeg, ffprobe), started by argument vector.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Starts the program named by args[0], found on PATH, in a process group of its own (a Ctrl-C
// at the terminal, or timeout's signal to the group, reaches the recorder alone, which then
// lets the program finish). Its standard input is the descriptor given, or nothing where -1;
// its standard output the descriptor given, or the recorder's own where -1; its standard error
// the recorder's, or discarded where quiet. It ends with the recorder (DieWithParent).
// The process id, or -1 with a message in fault.
pid_t StartTool(std::vector<std::string> args, int input, int output, std::string& fault,
                bool quiet = false);
// Called first in a child just forked from parent: ends it (SIGKILL) the moment the recorder
// ends, however it ends, so that nothing of a killed recorder goes on writing its files. The
// signal comes when the forking thread ends: only the main thread forks.
void DieWithParent(pid_t parent);
// Waits for the program to end, through any signals; true when it exited with 0. After a stop
// signal a program that shows no progress (no growth of the file at progressPath, where one
// is named) is ended with its whole group, as it is at a second stop signal; false then.
bool ToolSucceeded(pid_t tool, const std::string& progressPath = std::string());
// Runs the program to its end and gives what it wrote on its standard output, the first 64 KiB
// of it; false when it could not be started or did not exit with 0 (or was ended after a stop
// signal, as above).
bool ToolOutput(const std::vector<std::string>& args, std::string& output);
// Writes all the bytes to a program's input, a pipe set not to block; false when it fails,
// its reader has gone, or it has taken nothing for StopGraceMs after a stop signal (at once
// after a second).
bool WriteToTool(int fd, const std::uint8_t* at, std::size_t left);
// Whether a program of that name is on PATH, as StartTool would find it.
bool ToolOnPath(const std::string& name);
// A program's words fit for a message of ours: control characters and bytes outside ASCII
// shown as '?', and no more than a line's worth.
std::string ShownToolText(const std::string& text);
