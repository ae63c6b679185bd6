// The files the recorder writes through ffmpeg, chosen by the output's extension: the
// container, its codecs and what the encoder is told.
#pragma once

#include <string>
#include <vector>

// What the encoder is asked for beside the pictures' own size and rate.
struct VideoSettings {
  std::string preset;  // x264's, for .mp4
  int crf;             // x264's, for .mp4; 0 is lossless, in RGB
  int threads;         // the encoder's threads
  bool large;          // frames of 4K and up: fewer of them in flight, to keep within memory
  bool tuned;          // x264's ultrafast with CABAC, deblocking and the 8x8 transform
};

// How a video stores colour: RGB as rendered (the lossless ones), or luma with chroma at half
// the width (4:2:2) or at half the width and height (4:2:0). The recorder's renderers make
// 4:2:0 themselves; ffmpeg turns RGB into 4:2:2.
enum class VideoColour { Rgb, Yuv422, Yuv420 };

// One container with its codecs: everything that differs between the recorder's formats is
// in its row.
struct MediaFormat {
  const char* extension;   // ".mp4"
  const char* summary;     // for the usage text: "H.264 + AAC"
  const char* videoCodec;  // ffprobe's name of the video stream's codec; null for sound alone
  const char* audioCodec;  // ffprobe's name of the sound stream's codec
  // How the video stores colour at x264's crf (which only .mp4 reads); null for sound alone.
  VideoColour (*colour)(int crf);
  // The encoder's arguments for the video stream after its colour tags: codec and its
  // settings; null for sound alone.
  void (*videoArguments)(std::vector<std::string>& args, const VideoSettings& settings);
  // The encoder's arguments for the sound stream, up to the first null.
  const char* audioArguments[5];
};

// The containers of a video, and of the soundtrack alone, in the order the usage lists them.
extern const MediaFormat VideoFormats[];
extern const int VideoFormatCount;
extern const MediaFormat AudioFormats[];
extern const int AudioFormatCount;

// The format of the path's extension (in lower case), or null.
const MediaFormat* VideoFormatOf(const std::string& path);
const MediaFormat* AudioFormatOf(const std::string& path);
// ".mp4, .webm, .mkv or .mov"
std::string FormatList(const MediaFormat* formats, int count);

// ffmpeg's output arguments for the video stream, the sound stream and the container.
std::vector<std::string> VideoCodecArguments(const MediaFormat& format,
                                             const VideoSettings& settings);
std::vector<std::string> AudioCodecArguments(const MediaFormat& format);
// How the format's video stores colour at that crf; RGB for sound alone.
VideoColour ColourOf(const MediaFormat& format, int crf);
