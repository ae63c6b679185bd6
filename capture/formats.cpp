// The recorder's containers and codecs, one row each, and the encoder arguments they take.
#include "capture/formats.h"

#include <cctype>
#include <iterator>

namespace {

void Append(std::vector<std::string>& args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
}

// x264 at --crf 0 keeps RGB, as lossless as the master; otherwise 4:2:0.
VideoColour H264Colour(int crf) { return crf == 0 ? VideoColour::Rgb : VideoColour::Yuv420; }
VideoColour Yuv420Colour(int) { return VideoColour::Yuv420; }
VideoColour Yuv422Colour(int) { return VideoColour::Yuv422; }
VideoColour RgbColour(int) { return VideoColour::Rgb; }

void H264Arguments(std::vector<std::string>& args, const VideoSettings& settings) {
  if (settings.crf == 0) {
    // x264's RGB flavour at quantiser 0: every frame decodes to the very pixels rendered.
    Append(args,
           {"-c:v", "libx264rgb", "-preset", settings.preset, "-qp", "0", "-pix_fmt", "rgb24"});
  } else {
    Append(args,
           {"-c:v", "libx264", "-preset", settings.preset, "-crf", std::to_string(settings.crf)});
    // Ultrafast leaves out the coding tools that cost least for what they give: with them back,
    // as fine a picture as superfast's, in a file as small, in 0.6 of its time.
    if (settings.tuned)
      Append(args, {"-x264-params", "cabac=1:deblock=1:8x8dct=1:partitions=i8x8,i4x4"});
    // x264 holds a frame for each of its threads, its look-ahead and its B-frames, at 4K 40 MB
    // each: fewer of all three keep the whole recording under a gigabyte. The tuned ultrafast
    // has neither look-ahead nor B-frames.
    if (settings.large) Append(args, {"-threads", "3"});
    if (settings.large && !settings.tuned)
      Append(args, {"-x264-params", "rc-lookahead=5:sync-lookahead=0:bframes=1"});
  }
  Append(args, {"-movflags", "+faststart"});
}

void Vp9Arguments(std::vector<std::string>& args, const VideoSettings& settings) {
  // Constant quality, rows and tiles in parallel. libvpx's real-time mode at speed 6 is four
  // times as fast as its "good" mode at 4, for SSIM within 0.002 on the cube star.
  Append(args,
         {"-c:v", "libvpx-vp9", "-crf", "31", "-b:v", "0", "-deadline", "realtime", "-cpu-used",
          "6", "-row-mt", "1", "-tile-columns", "2", "-threads", std::to_string(settings.threads)});
}

void Ffv1Arguments(std::vector<std::string>& args, const VideoSettings& settings) {
  // Every frame a key frame in slices coded in parallel, each slice with a checksum.
  Append(args, {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "bgr0", "-g", "1", "-slices", "16",
                "-slicecrc", "1", "-threads", std::to_string(settings.threads)});
}

void ProResArguments(std::vector<std::string>& args, const VideoSettings& settings) {
  // ProRes carries its colour in each frame's header, which the encoder leaves blank.
  Append(args, {"-c:v", "prores_ks", "-profile:v", "3", "-vendor", "apl0", "-threads",
                std::to_string(settings.threads), "-bsf:v",
                "prores_metadata=color_primaries=bt709:color_trc=bt709:colorspace=bt709"});
}

const MediaFormat* FormatOf(const std::string& path, const MediaFormat* formats, int count) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < count; ++i)
    if (extension == formats[i].extension) return &formats[i];
  return nullptr;
}

}  // namespace

const MediaFormat VideoFormats[] = {
    {".mp4",
     "H.264 + AAC, for players and the web",
     "h264",
     "aac",
     H264Colour,
     H264Arguments,
     {"-c:a", "aac", "-b:a", "192k"}},
    {".webm",
     "VP9 + Opus, for the web",
     "vp9",
     "opus",
     Yuv420Colour,
     Vp9Arguments,
     {"-c:a", "libopus", "-b:a", "160k"}},
    {".mkv",
     "FFV1 in RGB + FLAC, a lossless master",
     "ffv1",
     "flac",
     RgbColour,
     Ffv1Arguments,
     {"-c:a", "flac"}},
    {".mov",
     "ProRes 422 HQ + PCM, for editors",
     "prores",
     "pcm_s16le",
     Yuv422Colour,
     ProResArguments,
     {"-c:a", "pcm_s16le"}},
};
const int VideoFormatCount = sizeof VideoFormats / sizeof VideoFormats[0];

const MediaFormat AudioFormats[] = {
    {".wav", "16-bit PCM", nullptr, "pcm_s16le", nullptr, nullptr, {"-c:a", "pcm_s16le"}},
    {".flac", "FLAC, lossless", nullptr, "flac", nullptr, nullptr, {"-c:a", "flac"}},
    {".opus",
     "Opus in Ogg",
     nullptr,
     "opus",
     nullptr,
     nullptr,
     {"-c:a", "libopus", "-b:a", "160k"}},
};
const int AudioFormatCount = sizeof AudioFormats / sizeof AudioFormats[0];

const MediaFormat* VideoFormatOf(const std::string& path) {
  return FormatOf(path, VideoFormats, VideoFormatCount);
}

const MediaFormat* AudioFormatOf(const std::string& path) {
  return FormatOf(path, AudioFormats, AudioFormatCount);
}

std::string FormatList(const MediaFormat* formats, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? " or " : ", ";
    list += formats[i].extension;
  }
  return list;
}

VideoColour ColourOf(const MediaFormat& format, int crf) {
  return format.colour != nullptr ? format.colour(crf) : VideoColour::Rgb;
}

std::vector<std::string> VideoCodecArguments(const MediaFormat& format,
                                             const VideoSettings& settings) {
  std::vector<std::string> args;
  const VideoColour colour = ColourOf(format, settings.crf);
  if (colour == VideoColour::Yuv422) {
    // The RGB frames turned into 10-bit 4:2:2 with the matrix and range the stream is tagged
    // with; 4:2:0 frames come from the renderers already converted so.
    Append(args, {"-vf",
                  "scale=out_color_matrix=bt709:out_range=tv:flags=bicubic+accurate_rnd,format="
                  "yuv422p10le"});
  }
  if (colour == VideoColour::Rgb) {
    // RGB kept as it is: the sRGB values of the frames.
    Append(args, {"-colorspace", "rgb", "-color_primaries", "bt709", "-color_trc", "iec61966-2-1",
                  "-color_range", "pc"});
  } else {
    // BT.709 luma and chroma in the studio range, which HD players assume anyway.
    Append(args, {"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                  "-color_range", "tv"});
    // Said outright, where the renderers put the 4:2:0 chroma.
    if (colour == VideoColour::Yuv420) Append(args, {"-chroma_sample_location", "left"});
  }
  if (format.videoArguments != nullptr) format.videoArguments(args, settings);
  return args;
}

std::vector<std::string> AudioCodecArguments(const MediaFormat& format) {
  std::vector<std::string> args;
  for (const char* const* arg = format.audioArguments;
       arg < std::end(format.audioArguments) && *arg != nullptr; ++arg)
    args.emplace_back(*arg);
  return args;
}
