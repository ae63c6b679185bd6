// Writes recorded frames as PNG files, lays out contact sheets and drives ffmpeg.
#include "capture/capture_output.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "capture/capture_files.h"
#include "capture/capture_stop.h"

// posix_spawnp takes the environment as an argument; this hands ffmpeg the recorder's own.
extern char** environ;

namespace {

// The picture as a PNG on the open file; false when libpng gives up (a failed write).
bool EncodePng(std::FILE* file, const Picture& picture) {
  // With no error handlers given, libpng prints its message and jumps to the setjmp point below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  // setjmp returns 0 at first; a libpng error in any later call comes back here with another value
  // and takes the failure path. Objects with destructors must not be created after this point, as
  // the jump would skip them.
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
  // Rows are packed at three bytes a pixel, without padding.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, &picture.pixels[static_cast<std::size_t>(y) * row]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Encodes into a pending file and renames it at the end, so a failure leaves whatever was at path
// as it was.
bool WritePng(const std::string& path, const Picture& picture) {
  PendingFile pending;
  if (!OpenPendingFile(path, false, pending)) return false;
  std::FILE* file = fdopen(pending.fd, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    DropPendingFile(pending);
    return false;
  }
  // The stream now owns the descriptor and fclose closes it. Left in pending, it would be closed a
  // second time by the commit or the drop.
  pending.fd = -1;
  bool written = EncodePng(file, picture);
  // Saved at once, because fclose may overwrite errno.
  int fault = written ? 0 : errno;
  // fclose writes out what is still buffered, so a full disk may show only here. An earlier
  // encoding error keeps its own message.
  if (std::fclose(file) != 0 && written) {
    written = false;
    fault = errno;
  }
  if (!written) {
    std::fprintf(stderr, "demo-capture: writing %s failed: %s\n", path.c_str(), std::strerror(fault));
    DropPendingFile(pending);
    return false;
  }
  return CommitPendingFile(pending);
}

// Members are initialised in the order of their declaration, so layout must be declared before
// picture, whose size it supplies.
ContactSheet::ContactSheet(const CaptureOptions& options, int frameWidth, int frameHeight)
    : layout(LayOutSheet(frameWidth, frameHeight, options.count, options.columns)),
      picture(static_cast<int>(layout.width), static_cast<int>(layout.height)) {
  // A grey frame around the thumbnails, so that black pictures still show their edges.
  std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t{64});
}

// Frames fill the grid row by row: with 6 columns, index 8 goes to column 2 of row 1, both counted
// from 0. The place depends on the index alone, so frames may come in any order.
void ContactSheet::Place(std::int32_t index, const Picture& frame) {
  const int thumbWidth = layout.thumbWidth;
  const int thumbHeight = layout.thumbHeight;
  const int left = SheetGap + (index % layout.columns) * (thumbWidth + SheetGap);
  const int top = SheetGap + (index / layout.columns) * (thumbHeight + SheetGap);
  // Each thumbnail pixel is the average of the frame pixels it covers.
  for (int y = 0; y < thumbHeight; ++y) {
    const int y0 = y * frame.height / thumbHeight;
    // Neighbouring spans meet without gap or overlap: from 600 rows to 240, thumbnail row 0 covers
    // rows 0 and 1, and row 1 covers rows 2 to 4. The minimum of one row keeps the area below from
    // being 0.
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

// Renders the soundtrack to a temporary WAV, makes the pending video file, then starts ffmpeg with
// a pipe as its standard input. The sound comes first because ffmpeg takes the finished file as an
// input. Trouble with the sound only makes the video silent; any other failure removes both
// temporary files and returns false.
bool VideoEncoder::Open(const CaptureOptions& options, int width, int height) {
  const char* directory = std::getenv("TMPDIR");
  std::string temp = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                     "/demo-capture-XXXXXX";
  // mkstemp replaces the X's in temp itself with the name it chose.
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    std::fprintf(stderr, "demo-capture: no soundtrack (cannot make a file in %s: %s); the video will be silent\n",
                 temp.substr(0, temp.rfind('/')).c_str(), std::strerror(errno));
  } else {
    close(fd);
    // Set before rendering, so that DropSoundtrack can remove the file if that fails.
    soundtrack_ = temp;
    const std::string fault = RenderSoundtrack(options.music, options.fromMs, options.toMs, soundtrack_);
    if (!fault.empty()) {
      // After a stop signal no video follows, so the message would mislead.
      if (StopSignal() == 0)
        std::fprintf(stderr, "demo-capture: no soundtrack (%s); the video will be silent\n", fault.c_str());
      DropSoundtrack();
    }
  }
  // A stop is tested first, so no video file is made for a recording that will not start.
  if (StopSignal() != 0 || !OpenPendingFile(options.output, true, video_)) {
    DropSoundtrack();
    return false;
  }
  // ffmpeg opens the file by its name.
  close(video_.fd);
  // The pipe made below may be given the same number, which a later commit or drop would then
  // close by mistake.
  video_.fd = -1;

  // Raw video has no header, so ffmpeg learns the size, rate and pixel layout from its arguments;
  // the frames passed to Write must match them.
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string rate = std::to_string(options.fps);
  // "file:" before a path keeps ffmpeg from reading a colon in it as a protocol's name, or
  // a leading "-" as an option.
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                   "-f", "rawvideo", "-pixel_format", "rgb24",
                                   "-video_size", size, "-framerate", rate, "-i", "pipe:0"};
  // With -shortest, a recording stopped early does not run on with sound alone.
  if (!soundtrack_.empty()) {
    for (const std::string& arg : {std::string("-i"), "file:" + soundtrack_, std::string("-c:a"),
                                   std::string("aac"), std::string("-b:a"), std::string("192k"),
                                   std::string("-shortest")})
      args.push_back(arg);
  }
  for (const std::string& arg : {std::string("-c:v"), std::string("libx264"), std::string("-preset"),
                                 options.preset, std::string("-crf"), std::to_string(options.crf),
                                 std::string("-pix_fmt"), std::string("yuv420p"),
                                 std::string("-movflags"), std::string("+faststart")})
    args.push_back(arg);
  // The options before the output name apply to it, so it goes last. The file already exists,
  // which is why -y is among the arguments.
  args.push_back("file:" + video_.temp);

  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until ffmpeg has been
  // started.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) {
    std::fprintf(stderr, "demo-capture: cannot start ffmpeg: %s\n", std::strerror(errno));
    DropPendingFile(video_);
    DropSoundtrack();
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // If ffmpeg kept the writing end of its own input, it would never see the end of the frames.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // A process group of its own: a Ctrl-C at the terminal, or timeout's signal to the group,
  // reaches the recorder alone, which then lets ffmpeg finish the frames it has.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  // Looks for ffmpeg on the PATH and returns the error number instead of setting errno.
  const int spawned = posix_spawnp(&encoder_, "ffmpeg", &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // With a reading end still open here, writing to a dead encoder would block on a full pipe
  // instead of failing.
  close(fds[0]);
  if (spawned != 0) {
    std::fprintf(stderr, "demo-capture: cannot start ffmpeg: %s\n", std::strerror(spawned));
    close(fds[1]);
    encoder_ = -1;
    DropPendingFile(video_);
    DropSoundtrack();
    return false;
  }
  pipe_ = fds[1];
  // A failed encoder closes the pipe; the write then fails instead of ending the recorder.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

// Clearing the name makes a repeated call do nothing.
void VideoEncoder::DropSoundtrack() {
  if (!soundtrack_.empty()) std::remove(soundtrack_.c_str());
  soundtrack_.clear();
}

// Blocks while the pipe is full, so the encoder sets the pace. ffmpeg tells frames apart only by
// their byte count, so a frame must go through whole.
bool VideoEncoder::Write(const Picture& frame) {
  const std::uint8_t* at = frame.pixels.data();
  std::size_t left = frame.pixels.size();
  while (left > 0) {
    const ssize_t written = write(pipe_, at, left);
    // A signal that arrives before any byte was taken must not cut the frame short, so the write
    // is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// With keep, lets ffmpeg finish and puts the video in place; without it, kills ffmpeg and discards
// the file. True means that the finished video is at its final path.
bool VideoEncoder::Close(bool keep) {
  // Closing the pipe is what tells ffmpeg that the frames are over. It must come before the wait,
  // or each process would wait for the other.
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  // The test matters: kill with -1 would signal every process the user may signal.
  if (!keep && encoder_ > 0) kill(encoder_, SIGKILL);
  int status = 0;
  pid_t waited = -1;
  while (encoder_ > 0 && (waited = waitpid(encoder_, &status, 0)) < 0 && errno == EINTR) {}
  const bool encoded = waited == encoder_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  encoder_ = -1;
  // Only now has ffmpeg ended and finished with the sound file.
  DropSoundtrack();
  if (!keep) {
    DropPendingFile(video_);
    return false;
  }
  if (!encoded) {
    std::fprintf(stderr, "demo-capture: ffmpeg failed to encode the video; %s is not written\n",
                 video_.path.c_str());
    DropPendingFile(video_);
    return false;
  }
  return CommitPendingFile(video_);
}
