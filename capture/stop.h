// Interrupt, terminate and hang-up ask the recorder to stop after the frame in hand.
#pragma once

// Catches the stop signals; called again after anything that puts in handlers of its own.
// A file-size limit then fails a write, as a full disk does, and a closed pipe fails it too,
// instead of ending the process.
void CatchStopSignals();
// 0 until a stop signal arrives, then that signal's number.
int StopSignal();
// "SIGINT" and the like.
const char* SignalName(int signal);
