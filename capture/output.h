// Where recorded frames go: PNG files, a contact sheet, or ffmpeg encoding a video.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/files.h"
#include "capture/options.h"
#include "capture/yuv.h"

// A frame as the renderers hand it over, top row first: RGB, 3 bytes a pixel, or the planes
// of 4:2:0 luma and chroma (see capture_yuv.h).
struct Picture {
  Picture(int pictureWidth, int pictureHeight, bool yuv420 = false)
      : width(pictureWidth), height(pictureHeight),
        pixels(yuv420 ? Yuv420Bytes(pictureWidth, pictureHeight)
                      : static_cast<std::size_t>(pictureWidth) *
                            static_cast<std::size_t>(pictureHeight) * 3) {}
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
};

bool WritePng(const std::string& path, const Picture& picture);

// A grid of thumbnails, each scaled down from a whole frame.
struct ContactSheet {
  ContactSheet(const CaptureOptions& options, int frameWidth, int frameHeight);
  void Place(std::int32_t index, const Picture& frame);

  SheetLayout layout;
  Picture picture;
};

// ffmpeg reading raw frames on a pipe, started with an argument vector (never a shell). It
// writes a temporary file beside the video, renamed into place only once ffmpeg succeeded
// and the file holds what was asked for.
class VideoEncoder {
 public:
  // False, with a message, when no encoding could be started (or a stop signal came first).
  bool Open(const CaptureOptions& options);
  bool Write(const Picture& frame);
  // Ends the encoding of the frames written. The video is put in place if there are any and
  // ffmpeg made a file of exactly them; otherwise no file is left under the video's name.
  bool Close(std::int32_t frames);
  // Whether Close gave up on the video because a stop signal ended ffprobe's check of it:
  // nothing has been said then.
  bool StoppedChecking() const { return stoppedChecking_; }

 private:
  // The temporary soundtrack file goes whatever becomes of the video.
  void DropSoundtrack();

  pid_t encoder_ = -1;
  int pipe_ = -1;
  PendingFile soundtrack_;
  PendingFile video_;
  const MediaFormat* format_ = nullptr;
  bool stoppedChecking_ = false;
};

// How making a soundtrack went: written, stopped by a stop signal, or failed, with why in
// fault (empty when that has been said already).
enum class SoundtrackOutcome { Written, Stopped, Failed };
struct SoundtrackResult {
  SoundtrackOutcome outcome;
  std::string fault;
};

// The soundtrack alone, of the stretch's frames, in the output's format.
SoundtrackResult WriteSoundtrack(const CaptureOptions& options);

// Sets options.music to the soundtrack's MIDI file for a video or the soundtrack alone: the
// one given with --music, else music.mid in the current folder, beside the recorder (a build
// tree) or where the install puts the tune relative to the recorder (any prefix). Empty when
// one that plays is found or none is needed (--no-music, pictures only), else why not.
std::string FindMusic(CaptureOptions& options);

// Renders the MIDI file's sample frames first up to last of its own time into a 16-bit
// stereo WAV file, with the synthesiser the demo plays it through.
SoundtrackResult RenderSoundtrack(const std::string& midiPath, long long first, long long last,
                                  const std::string& wavPath);
