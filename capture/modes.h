// The recorder's modes, each from its options to its exit code: 0 when all was written, 1
// after a failure it has told, 128 and the signal's number after a stop signal.
#pragma once

#include <cstdint>

#include "capture/options.h"

int RecordFrames(const CaptureOptions& options);
int RecordSheet(const CaptureOptions& options);
int RecordVideo(const CaptureOptions& options);
int RecordAudio(const CaptureOptions& options);

// An output that can never be written is refused before the first frame: a file's name that
// is a directory, a device or a FIFO (or a frame's name in the directory that is one), a
// directory's name that is a file, or a place where no file can be made.
bool OutputWritable(const CaptureOptions& options);
// Removes what recorders killed outright left where this one writes, and in TMPDIR.
void RemoveStaleFilesBeside(const CaptureOptions& options);

// A video or the soundtrack alone never goes without its music unless --no-music asks for
// that: with none found, or one that does not play, it is refused before anything is
// written. Sets options.music to the one found.
bool MusicFound(CaptureOptions& options);

// A video, or a soundtrack of another kind than .wav, is ffmpeg's work (ffprobe checks it):
// without them on PATH it is refused in one line that says what to install.
bool EncoderFound(const CaptureOptions& options);

// After a stop signal: what was recorded, and the exit code, 128 and the signal's number.
int Stopped(const CaptureOptions& options, std::int32_t done, const char* outcome);
