// Writes recorded frames as PNG files, lays out contact sheets, drives ffmpeg and checks what
// it made.
#include "capture/output.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "capture/files.h"
#include "capture/renderers.h"
#include "capture/stop.h"
#include "capture/tools.h"
#include "capture/workers.h"
#include "platform/offline_soundtrack.h"

namespace {

// The picture as a PNG on the open file; false when libpng gives up (a failed write).
bool EncodePng(std::FILE* file, const Picture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // One filter for every row and zlib's run-length matching: many times faster than libpng's
  // default search over filters and matches, for files 4 to 7% larger on the demo's frames.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, &picture.pixels[static_cast<std::size_t>(y) * row]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Picture& picture) {
  PendingFile pending;
  if (!OpenPendingFile(path, false, pending)) return false;
  // A copy of the descriptor for the stream: the file's own stays open, and locked, until
  // the file is in place.
  const int copy = dup(pending.fd);
  std::FILE* file = copy < 0 ? nullptr : fdopen(copy, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", ShownText(path).c_str(),
                 std::strerror(errno));
    if (copy >= 0) close(copy);
    DropPendingFile(pending);
    return false;
  }
  bool written = EncodePng(file, picture);
  int fault = written ? 0 : errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    fault = errno;
  }
  if (!written) {
    std::fprintf(stderr, "demo-capture: writing %s failed: %s\n", ShownText(path).c_str(),
                 std::strerror(fault));
    DropPendingFile(pending);
    return false;
  }
  return CommitPendingFile(pending);
}

ContactSheet::ContactSheet(const CaptureOptions& options, int frameWidth, int frameHeight)
    : layout(LayOutSheet(frameWidth, frameHeight, options.count, options.columns)),
      picture(static_cast<int>(layout.width), static_cast<int>(layout.height)) {
  // A grey frame around the thumbnails, so that black pictures still show their edges.
  std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t{64});
}

void ContactSheet::Place(std::int32_t index, const Picture& frame) {
  const int thumbWidth = layout.thumbWidth;
  const int thumbHeight = layout.thumbHeight;
  const int left = SheetGap + (index % layout.columns) * (thumbWidth + SheetGap);
  const int top = SheetGap + (index / layout.columns) * (thumbHeight + SheetGap);
  // Each thumbnail pixel is the average of the frame pixels it covers.
  for (int y = 0; y < thumbHeight; ++y) {
    const int y0 = y * frame.height / thumbHeight;
    const int y1 = std::max(y0 + 1, (y + 1) * frame.height / thumbHeight);
    for (int x = 0; x < thumbWidth; ++x) {
      const int x0 = x * frame.width / thumbWidth;
      const int x1 = std::max(x0 + 1, (x + 1) * frame.width / thumbWidth);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c)
            sum[c] += frame.pixels[(static_cast<std::size_t>(sy) * frame.width + sx) * 3 + c];
      const unsigned area = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* out =
          &picture.pixels[(static_cast<std::size_t>(top + y) * picture.width + left + x) * 3];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / area);
    }
  }
}

namespace {

// What an encoder may leave out at the end of the sound: its last packet's worth.
constexpr double SoundLengthSlackSeconds = 0.1;

// Why the file the encoder made is not the one asked for: empty when it holds a video stream
// of the format's codec with exactly `frames` frames (none when frames is 0) and, where asked,
// a sound stream of its codec. ffprobe reads it; a success that wrote nothing, or too little,
// is found here. Where unread is given it tells whether ffprobe failed to give any answer.
std::string CheckEncoded(const std::string& path, const MediaFormat& format, std::int32_t frames,
                         bool sound, bool* unread = nullptr) {
  std::string asked;
  if (frames > 0)
    asked = std::string(format.videoCodec) + " video of " + std::to_string(frames) + " frames";
  if (sound) asked += std::string(asked.empty() ? "" : " and ") + format.audioCodec + " sound";
  std::string report;
  if (!ToolOutput(
          {"ffprobe", "-v", "quiet", "-count_packets", "-show_entries",
           "stream=codec_type,codec_name,nb_read_packets", "-of", "csv=p=0", "file:" + path},
          report)) {
    if (unread != nullptr) *unread = true;
    return "ffprobe cannot read it as " + asked;
  }
  bool videoFound = frames == 0;
  bool soundFound = !sound;
  std::string seen;
  for (std::size_t at = 0; at < report.size();) {
    std::size_t end = report.find('\n', at);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(at, end - at);
    at = end + 1;
    // codec_name,codec_type,nb_read_packets
    const std::size_t comma = line.find(',');
    const std::size_t second = line.find(',', comma + 1);
    if (comma == std::string::npos || second == std::string::npos) continue;
    const std::string codec = line.substr(0, comma);
    const std::string type = line.substr(comma + 1, second - comma - 1);
    const std::string packets = line.substr(second + 1);
    seen += (seen.empty() ? "" : ", ") + type + " " + codec + " of " + packets + " packets";
    if (type == "video" && format.videoCodec != nullptr && codec == format.videoCodec &&
        packets == std::to_string(frames))
      videoFound = true;
    if (type == "audio" && codec == format.audioCodec) soundFound = true;
  }
  if (videoFound && soundFound) return "";
  return "it holds " + (seen.empty() ? std::string("no stream") : ShownToolText(seen)) + ", not " +
         asked;
}

// Why the sound in the file is not the soundtrack's length: empty when its packets, counted
// by ffprobe, hold at least that many seconds, less one packet's worth.
std::string CheckSoundLength(const std::string& path, double seconds) {
  std::string report;
  if (!ToolOutput({"ffprobe", "-v", "quiet", "-select_streams", "a:0", "-show_entries",
                   "stream=time_base:packet=duration", "-of", "csv=p=0", "file:" + path},
                  report))
    return "ffprobe cannot read its sound";
  // One line with the stream's time base ("1/44100"), one with each packet's duration in it.
  double base = 0;
  long long units = 0;
  for (std::size_t at = 0; at < report.size();) {
    std::size_t end = report.find('\n', at);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(at, end - at);
    at = end + 1;
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos) {
      const double over = std::atof(line.c_str() + slash + 1);
      if (over > 0) base = std::atof(line.c_str()) / over;
    } else {
      units += std::atoll(line.c_str());
    }
  }
  const double held = base * static_cast<double>(units);
  if (held >= seconds - SoundLengthSlackSeconds) return "";
  char said[96];
  std::snprintf(said, sizeof said, "its sound lasts %.2f s, not %.2f s", held, seconds);
  return said;
}

}  // namespace

bool VideoEncoder::Open(const CaptureOptions& options) {
  const MediaFormat& format = *options.format;
  std::string fault;
  if (options.noMusic == 0 && OpenScratchFile(soundtrack_, fault)) {
    long long first = 0;
    long long last = 0;
    SoundSpan(options, SoundtrackSampleRate, first, last);
    const SoundtrackResult sound = RenderSoundtrack(options.music, first, last, soundtrack_.temp);
    if (sound.outcome != SoundtrackOutcome::Written) DropSoundtrack();
    fault = sound.fault;
  }
  // A video without the sound it was to have would pass for a whole one.
  if (!fault.empty() && StopSignal() == 0) {
    std::fprintf(stderr, "demo-capture: no soundtrack (%s); %s is not written\n", fault.c_str(),
                 ShownText(options.output).c_str());
    return false;
  }
  if (StopSignal() != 0 || !OpenPendingFile(options.output, true, video_)) {
    DropSoundtrack();
    return false;
  }
  // ffmpeg opens the file by its name; the recorder's descriptor only holds the lock.
  format_ = &format;

  const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
  const std::string rate =
      std::to_string(options.rateNumerator) + "/" + std::to_string(options.rateDenominator);
  const std::string pixels =
      ColourOf(format, options.crf) == VideoColour::Yuv420 ? "yuv420p" : "rgb24";
  // "file:" before a path keeps ffmpeg from reading a colon in it as a protocol's name, or
  // a leading "-" as an option.
  std::vector<std::string> args = {
      "ffmpeg",        "-hide_banner", "-loglevel",   "error", "-y",         "-f", "rawvideo",
      "-pixel_format", pixels,         "-video_size", size,    "-framerate", rate};
  // Frames queued for the encoder: few of them, when each is large.
  if (LargeFrame(options.width, options.height))
    for (const char* arg : {"-thread_queue_size", "2"}) args.push_back(arg);
  for (const char* arg : {"-i", "pipe:0"}) args.push_back(arg);
  if (!soundtrack_.temp.empty()) {
    for (const std::string& arg : {std::string("-i"), "file:" + soundtrack_.temp})
      args.push_back(arg);
  }
  for (const std::string& arg :
       VideoCodecArguments(format, {options.preset, options.crf, UsableProcessors(),
                                    LargeFrame(options.width, options.height), options.tuned}))
    args.push_back(arg);
  if (!soundtrack_.temp.empty()) {
    for (const std::string& arg : AudioCodecArguments(format)) args.push_back(arg);
    args.push_back("-shortest");
  }
  args.push_back("file:" + video_.temp);

  int fds[2];
  fault.clear();
  if (pipe2(fds, O_CLOEXEC) != 0) {
    fault = std::string("cannot start ffmpeg: ") + std::strerror(errno);
  } else {
    encoder_ = StartTool(args, fds[0], -1, fault);
    close(fds[0]);
    if (encoder_ < 0) {
      close(fds[1]);
    } else {
      // Writes wait in poll, where a stop signal reaches them, not in the pipe.
      fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
      pipe_ = fds[1];
    }
  }
  if (encoder_ < 0) {
    std::fprintf(stderr, "demo-capture: %s\n", fault.c_str());
    DropPendingFile(video_);
    DropSoundtrack();
    return false;
  }
  return true;
}

void VideoEncoder::DropSoundtrack() { DropPendingFile(soundtrack_); }

bool VideoEncoder::Write(const Picture& frame) {
  return WriteToTool(pipe_, frame.pixels.data(), frame.pixels.size());
}

bool VideoEncoder::Close(std::int32_t frames) {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  const bool keep = frames > 0;
  if (!keep && encoder_ > 0) kill(encoder_, SIGKILL);
  const bool encoded = ToolSucceeded(encoder_, video_.temp);
  encoder_ = -1;
  const bool sound = !soundtrack_.temp.empty();
  DropSoundtrack();
  // An encoder ended after a stop signal leaves nothing to check; the stop is told.
  if (!keep || (!encoded && StopSignal() != 0)) {
    DropPendingFile(video_);
    return false;
  }
  bool unread = false;
  std::string fault =
      encoded ? CheckEncoded(video_.temp, *format_, frames, sound, &unread) : "ffmpeg failed";
  // A check cut short by the stop has found nothing wrong with the video.
  stoppedChecking_ = unread && StopSignal() != 0;
  if (!fault.empty() && !stoppedChecking_) {
    std::fprintf(stderr, "demo-capture: %s%s; %s is not written\n",
                 encoded ? "ffmpeg said it encoded the video, but " : "", fault.c_str(),
                 ShownText(video_.path).c_str());
  }
  if (!fault.empty()) {
    DropPendingFile(video_);
    return false;
  }
  return CommitPendingFile(video_);
}

SoundtrackResult WriteSoundtrack(const CaptureOptions& options) {
  const SoundtrackResult said{SoundtrackOutcome::Failed, ""};
  long long first = 0;
  long long last = 0;
  SoundSpan(options, SoundtrackSampleRate, first, last);
  PendingFile file;
  if (!OpenPendingFile(options.output, true, file)) return said;
  const MediaFormat& format = *options.format;
  if (std::string(format.extension) == ".wav") {
    const SoundtrackResult sound = RenderSoundtrack(options.music, first, last, file.temp);
    if (sound.outcome != SoundtrackOutcome::Written) {
      DropPendingFile(file);
      return sound;
    }
    return CommitPendingFile(file) ? sound : said;
  }
  std::string fault;
  PendingFile scratch;
  const std::string wav = OpenScratchFile(scratch, fault) ? scratch.temp : std::string();
  SoundtrackResult sound{SoundtrackOutcome::Failed, fault};
  if (!wav.empty()) sound = RenderSoundtrack(options.music, first, last, wav);
  if (sound.outcome == SoundtrackOutcome::Written) {
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel",  "error",
                                     "-y",     "-i",           "file:" + wav};
    for (const std::string& arg : AudioCodecArguments(format)) args.push_back(arg);
    args.push_back("file:" + file.temp);
    const pid_t encoder = StartTool(args, -1, -1, fault);
    if (encoder > 0 && !ToolSucceeded(encoder, file.temp)) fault = "ffmpeg failed to encode it";
    if (fault.empty()) {
      fault = CheckEncoded(file.temp, format, 0, true);
      if (fault.empty())
        fault =
            CheckSoundLength(file.temp, static_cast<double>(last - first) / SoundtrackSampleRate);
      if (!fault.empty()) fault = "ffmpeg said it encoded the sound, but " + fault;
    }
    if (!fault.empty()) sound = {SoundtrackOutcome::Failed, fault};
  }
  DropPendingFile(scratch);
  if (sound.outcome != SoundtrackOutcome::Written) {
    DropPendingFile(file);
    return sound;
  }
  return CommitPendingFile(file) ? sound : said;
}
