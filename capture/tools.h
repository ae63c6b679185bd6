// The outside programs the recorder drives (ffmpeg, ffprobe), started by argument vector.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts the program named by args[0], found on PATH, in a process group of its own (a Ctrl-C
// at the terminal, or timeout's signal to the group, reaches the recorder alone, which then
// lets the program finish). Its standard input and output are the descriptors given, or the
// recorder's own where -1. The process id, or -1 with a message in fault.
pid_t StartTool(std::vector<std::string> args, int input, int output, std::string& fault);
// Waits for the program to end, through any signals; true when it exited with 0.
bool ToolSucceeded(pid_t tool);
// Runs the program to its end and gives what it wrote on its standard output; false when it
// could not be started or did not exit with 0.
bool ToolOutput(const std::vector<std::string>& args, std::string& output);
