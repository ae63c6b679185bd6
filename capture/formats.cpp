// The recorder's containers and codecs, one row each, and the encoder arguments they take.
#include "capture/formats.h"

#include <cctype>

const MediaFormat VideoFormats[] = {
    {".mp4", "H.264 + AAC, for players and the web", "h264", "aac", true},
    {".webm", "VP9 + Opus, for the web", "vp9", "opus", true},
    {".mkv", "FFV1 in RGB + FLAC, a lossless master", "ffv1", "flac", false},
    {".mov", "ProRes 422 HQ + PCM, for editors", "prores", "pcm_s16le", true},
};
const int VideoFormatCount = sizeof VideoFormats / sizeof VideoFormats[0];

const MediaFormat AudioFormats[] = {
    {".wav", "16-bit PCM", nullptr, "pcm_s16le", false},
    {".flac", "FLAC, lossless", nullptr, "flac", false},
    {".opus", "Opus in Ogg", nullptr, "opus", false},
};
const int AudioFormatCount = sizeof AudioFormats / sizeof AudioFormats[0];

namespace {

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

void Append(std::vector<std::string>& args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
}

}  // namespace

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
  const std::string extension = format.extension;
  // x264 at --crf 0 keeps RGB, as lossless as the master.
  if (!format.yuv || (extension == ".mp4" && crf == 0)) return VideoColour::Rgb;
  return extension == ".mov" ? VideoColour::Yuv422 : VideoColour::Yuv420;
}

std::vector<std::string> VideoCodecArguments(const MediaFormat& format,
                                             const VideoSettings& settings) {
  const std::string extension = format.extension;
  const std::string threads = std::to_string(settings.threads);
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
  if (extension == ".mp4" && settings.crf == 0) {
    // x264's RGB flavour at quantiser 0: every frame decodes to the very pixels rendered.
    Append(args,
           {"-c:v", "libx264rgb", "-preset", settings.preset, "-qp", "0", "-pix_fmt", "rgb24"});
  } else if (extension == ".mp4") {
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
  } else if (extension == ".webm") {
    // Constant quality, rows and tiles in parallel. libvpx's real-time mode at speed 6 is four
    // times as fast as its "good" mode at 4, for SSIM within 0.002 on the cube star.
    Append(args, {"-c:v", "libvpx-vp9", "-crf", "31", "-b:v", "0", "-deadline", "realtime",
                  "-cpu-used", "6", "-row-mt", "1", "-tile-columns", "2", "-threads", threads});
  } else if (extension == ".mkv") {
    // Every frame a key frame in slices coded in parallel, each slice with a checksum.
    Append(args, {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "bgr0", "-g", "1", "-slices", "16",
                  "-slicecrc", "1", "-threads", threads});
  } else if (extension == ".mov") {
    // ProRes carries its colour in each frame's header, which the encoder leaves blank.
    Append(args,
           {"-c:v", "prores_ks", "-profile:v", "3", "-vendor", "apl0", "-threads", threads,
            "-bsf:v", "prores_metadata=color_primaries=bt709:color_trc=bt709:colorspace=bt709"});
  }
  if (extension == ".mp4") Append(args, {"-movflags", "+faststart"});
  return args;
}

std::vector<std::string> AudioCodecArguments(const MediaFormat& format) {
  const std::string codec = format.audioCodec;
  if (codec == "aac") return {"-c:a", "aac", "-b:a", "192k"};
  if (codec == "opus") return {"-c:a", "libopus", "-b:a", "160k"};
  if (codec == "flac") return {"-c:a", "flac"};
  return {"-c:a", "pcm_s16le"};
}
