// Writes recorded frames as PNG files, lays out contact sheets and drives ffmpeg.
#include "capture/capture_output.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

bool WritePng(const std::string& path, const Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  bool written = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
      png_write_row(png, &picture.pixels[static_cast<std::size_t>(y) * row]);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "demo-capture: writing %s failed\n", path.c_str());
    std::remove(path.c_str());
  }
  return written;
}

namespace {

constexpr int SheetGap = 4;
constexpr int ThumbWidthMost = 320;

int RowsFor(std::int32_t count, int columns) { return (count + columns - 1) / columns; }

}  // namespace

ContactSheet::ContactSheet(const CaptureOptions& options, int frameWidth, int frameHeight)
    : columns(std::min<int>(options.columns, options.count)),
      thumbWidth(std::min(frameWidth, ThumbWidthMost)),
      thumbHeight(std::max(1, frameHeight * std::min(frameWidth, ThumbWidthMost) / frameWidth)),
      picture(SheetGap + columns * (thumbWidth + SheetGap),
              SheetGap + RowsFor(options.count, columns) * (thumbHeight + SheetGap)) {
  // A grey frame around the thumbnails, so that black pictures still show their edges.
  std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t{64});
}

void ContactSheet::Place(std::int32_t index, const Picture& frame) {
  const int left = SheetGap + (index % columns) * (thumbWidth + SheetGap);
  const int top = SheetGap + (index / columns) * (thumbHeight + SheetGap);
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

bool VideoEncoder::Open(const CaptureOptions& options, int width, int height) {
  const char* directory = std::getenv("TMPDIR");
  std::string temp = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                     "/demo-capture-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    std::fprintf(stderr, "demo-capture: no room for the soundtrack (%s); the video will be silent\n",
                 std::strerror(errno));
  } else {
    close(fd);
    soundtrack_ = temp;
    if (!RenderSoundtrack(options.music, options.fromMs, options.toMs, soundtrack_)) {
      std::fprintf(stderr, "demo-capture: no soundtrack from %s; the video will be silent\n",
                   options.music.c_str());
      DropSoundtrack();
    }
  }

  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string rate = std::to_string(options.fps);
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                   "-f", "rawvideo", "-pixel_format", "rgb24",
                                   "-video_size", size, "-framerate", rate, "-i", "pipe:0"};
  if (!soundtrack_.empty()) {
    for (const char* arg : {"-i", soundtrack_.c_str(), "-c:a", "aac", "-b:a", "192k", "-shortest"})
      args.emplace_back(arg);
  }
  for (const char* arg : {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt",
                          "yuv420p", "-movflags", "+faststart"})
    args.emplace_back(arg);
  // A name that starts with "-" would be taken for an option.
  args.push_back(options.output[0] == '-' ? "./" + options.output : options.output);

  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) {
    DropSoundtrack();
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const int spawned = posix_spawnp(&encoder_, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (spawned != 0) {
    std::fprintf(stderr, "demo-capture: cannot start ffmpeg: %s\n", std::strerror(spawned));
    close(fds[1]);
    encoder_ = -1;
    DropSoundtrack();
    return false;
  }
  pipe_ = fds[1];
  // A failed encoder closes the pipe; the write then fails instead of ending the recorder.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

void VideoEncoder::DropSoundtrack() {
  if (!soundtrack_.empty()) std::remove(soundtrack_.c_str());
  soundtrack_.clear();
}

bool VideoEncoder::Write(const Picture& frame) {
  const std::uint8_t* at = frame.pixels.data();
  std::size_t left = frame.pixels.size();
  while (left > 0) {
    const ssize_t written = write(pipe_, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool VideoEncoder::Close() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  const bool encoded = encoder_ > 0 && waitpid(encoder_, &status, 0) == encoder_ &&
                       WIFEXITED(status) && WEXITSTATUS(status) == 0;
  encoder_ = -1;
  DropSoundtrack();
  if (!encoded) std::fprintf(stderr, "demo-capture: ffmpeg failed to encode the video\n");
  return encoded;
}
