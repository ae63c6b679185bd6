// Renders the timeline with the recorder at fixed clock values and compares every frame with
// its committed reference picture; on request it writes the references anew instead.
#include <fcntl.h>
#include <dirent.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr char FrameSize[] = "400x300";
// A pixel differs when one of its channels is further than this from the reference, and a
// frame fails when more than this share of its pixels differ. llvmpipe renders these frames
// byte for byte alike on 2 cores and on 15, with or without render threads and with 128-bit
// vectors; the smallest real faults tried (a short credit line missing, an outline a pixel
// off) change 0.19% of the pixels and more. The margins leave room for a few edge pixels and
// a filter's rounding in another build of Mesa.
constexpr int ChannelTolerance = 16;
constexpr double DifferingShareMost = 0.0005;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGB, top row first
};

bool ReadPng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr)) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
  return false;
}

// Runs the recorder for one frame at the clock value and reads the picture it wrote.
bool Capture(const std::string& recorder, const std::string& folder, const std::string& ms,
             Picture& picture) {
  const std::string output = folder + "/capture-" + ms;
  // At 1000 frames a second every millisecond is a frame's time, and names its file.
  const char* const argv[] = {recorder.c_str(), "frames", output.c_str(), "--at", ms.c_str(),
                              "--fps", "1000", "--size", FrameSize, nullptr};
  // Its line about the frames it wrote says nothing here; its complaints still show.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, recorder.c_str(), &actions, nullptr,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", recorder.c_str(), std::strerror(spawned));
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the recorder failed at %s ms (status %d)\n", ms.c_str(), status);
    return false;
  }
  const std::string frame =
      output + "/frame-" + std::string(ms.size() < 5 ? 5 - ms.size() : 0, '0') + ms + ".png";
  const bool read = ReadPng(frame, picture);
  if (!read) std::fprintf(stderr, "cannot read %s\n", frame.c_str());
  std::remove(frame.c_str());
  rmdir(output.c_str());
  return read;
}

struct Difference {
  long differing = 0;
  int largest = 0;  // the largest channel difference anywhere
  Picture picture;  // differing pixels red over a dimmed grey copy of the reference
};

Difference Compare(const Picture& frame, const Picture& reference) {
  Difference result;
  result.picture = reference;
  const std::size_t count = reference.pixels.size() / 3;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* a = &frame.pixels[3 * i];
    const std::uint8_t* b = &reference.pixels[3 * i];
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    result.largest = std::max(result.largest, most);
    std::uint8_t* out = &result.picture.pixels[3 * i];
    if (most > ChannelTolerance) {
      ++result.differing;
      out[0] = 255;
      out[1] = out[2] = 0;
    } else {
      const auto grey = static_cast<std::uint8_t>((b[0] + b[1] + b[2]) / 12);
      out[0] = out[1] = out[2] = grey;
    }
  }
  return result;
}

std::string ReferencePath(const std::string& folder, const std::string& ms) {
  return folder + "/frame-" + ms + ".png";
}

bool Check(const std::string& recorder, const std::string& references, const std::string& output,
           const std::vector<std::string>& times) {
  mkdir(output.c_str(), 0755);
  int failed = 0;
  for (const std::string& ms : times) {
    Picture frame;
    Picture reference;
    if (!Capture(recorder, output, ms, frame)) {
      ++failed;
      continue;
    }
    if (!ReadPng(ReferencePath(references, ms), reference)) {
      std::printf("%s ms: no reference picture %s (scripts/update-reference-frames.sh makes it)\n",
                  ms.c_str(), ReferencePath(references, ms).c_str());
      ++failed;
      continue;
    }
    if (frame.width != reference.width || frame.height != reference.height) {
      std::printf("%s ms: the frame is %dx%d, the reference %dx%d\n", ms.c_str(), frame.width,
                  frame.height, reference.width, reference.height);
      ++failed;
      continue;
    }
    const Difference difference = Compare(frame, reference);
    const double share = static_cast<double>(difference.differing) /
                         (static_cast<double>(frame.width) * frame.height);
    const bool same = share <= DifferingShareMost;
    std::printf("%s ms: %.3f%% of the pixels differ by more than %d (largest difference %d)",
                ms.c_str(), 100 * share, ChannelTolerance, difference.largest);
    if (same) {
      std::printf("\n");
      continue;
    }
    std::printf(", more than the %.3f%% allowed\n", 100 * DifferingShareMost);
    ++failed;
    const std::string stem = output + "/" + ms;
    WritePng(stem + "-frame.png", frame);
    WritePng(stem + "-reference.png", reference);
    WritePng(stem + "-difference.png", difference.picture);
    std::printf("  written: %s-frame.png, %s-reference.png, %s-difference.png\n", stem.c_str(),
                stem.c_str(), stem.c_str());
  }
  std::printf("%zu passed, %d failed\n", times.size() - static_cast<std::size_t>(failed), failed);
  return failed == 0;
}

// Every frame-*.png of the folder whose clock value is no longer in the list goes.
void RemoveStaleReferences(const std::string& references, const std::vector<std::string>& times) {
  DIR* folder = opendir(references.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.rfind("frame-", 0) != 0 || name.size() < 10 || name.substr(name.size() - 4) != ".png")
      continue;
    const std::string ms = name.substr(6, name.size() - 10);
    if (std::find(times.begin(), times.end(), ms) == times.end())
      std::remove((references + "/" + name).c_str());
  }
  closedir(folder);
}

bool Update(const std::string& recorder, const std::string& references,
            const std::vector<std::string>& times) {
  RemoveStaleReferences(references, times);
  for (const std::string& ms : times) {
    Picture frame;
    if (!Capture(recorder, references, ms, frame)) return false;
    if (!WritePng(ReferencePath(references, ms), frame)) return false;
    std::printf("%s\n", ReferencePath(references, ms).c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc >= 5 && std::strcmp(argv[1], "check") == 0;
  const bool update = argc >= 4 && std::strcmp(argv[1], "update") == 0;
  if (!check && !update) {
    std::fputs("usage: reference_frames check RECORDER REFERENCES OUTPUT MS...\n"
               "       reference_frames update RECORDER REFERENCES MS...\n", stderr);
    return 2;
  }
  const int first = check ? 5 : 4;
  const std::vector<std::string> times(argv + first, argv + argc);
  if (check) return Check(argv[2], argv[3], argv[4], times) ? 0 : 1;
  return Update(argv[2], argv[3], times) ? 0 : 1;
}
