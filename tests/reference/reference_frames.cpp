// Renders the timeline with the recorder at fixed clock values and compares every frame with
// its committed reference picture, or writes the references anew on request; and checks that
// frames of other sizes are the 800 x 600 picture scaled, between black bars.
#include <fcntl.h>
#include <dirent.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A pixel differs when one of its channels is further than this from the reference, and a
// frame fails when more than this share of its pixels differ. llvmpipe renders these frames
// byte for byte alike on 2 cores and on 15, with or without render threads and with 128-bit
// vectors; the smallest real faults tried (a short credit line missing, an outline a pixel
// off) change 0.19% of the pixels and more. The margins leave room for a few edge pixels and
// a filter's rounding in another build of Mesa.
constexpr int ChannelTolerance = 16;
constexpr double DifferingShareMost = 0.0005;
// Text and outlines are drawn pure white and nothing else is: one character of a credit line
// changed, or a line a pixel off, turns tens of such pixels or more, too few for the share
// above. A frame also fails when more than this many pixels are pure white in one picture and
// not in the other.
constexpr long WhiteChangesMost = 4;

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
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr))
    return true;
  std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
  return false;
}

// Runs the recorder for one frame at the clock value and reads the picture it wrote.
bool Capture(const std::string& recorder, const std::string& folder, const std::string& ms,
             const std::string& size, Picture& picture) {
  const std::string output = folder + "/capture-" + size + "-" + ms;
  // At 1000 frames a second every millisecond is a frame's time, and names its file.
  const char* const argv[] = {recorder.c_str(), "frames", output.c_str(), "--at",       ms.c_str(),
                              "--fps",          "1000",   "--size",       size.c_str(), nullptr};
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
  long whiteChanges = 0;
  int largest = 0;  // the largest channel difference anywhere
  Picture picture;  // differing pixels red over a dimmed grey copy of the reference
};

bool IsPureWhite(const std::uint8_t* rgb) {
  return rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
}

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
    result.whiteChanges += IsPureWhite(a) != IsPureWhite(b);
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

bool Check(const std::string& recorder, const std::string& size, const std::string& references,
           const std::string& output, const std::vector<std::string>& times) {
  mkdir(output.c_str(), 0755);
  int failed = 0;
  for (const std::string& ms : times) {
    Picture frame;
    Picture reference;
    if (!Capture(recorder, output, ms, size, frame)) {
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
    const bool same = share <= DifferingShareMost && difference.whiteChanges <= WhiteChangesMost;
    std::printf(
        "%s ms at %s: %.3f%% of the pixels differ by more than %d (largest difference %d), "
        "%ld white pixels changed",
        ms.c_str(), size.c_str(), 100 * share, ChannelTolerance, difference.largest,
        difference.whiteChanges);
    if (same) {
      std::printf("\n");
      continue;
    }
    std::printf("; allowed are %.3f%% and %ld\n", 100 * DifferingShareMost, WhiteChangesMost);
    ++failed;
    const std::string stem = output + "/" + size + "-" + ms;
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

bool Update(const std::string& recorder, const std::string& size, const std::string& references,
            const std::vector<std::string>& times) {
  mkdir(references.c_str(), 0755);
  RemoveStaleReferences(references, times);
  for (const std::string& ms : times) {
    Picture frame;
    if (!Capture(recorder, references, ms, size, frame)) return false;
    if (!WritePng(ReferencePath(references, ms), frame)) return false;
    std::printf("%s\n", ReferencePath(references, ms).c_str());
  }
  return true;
}

// Where the 800 x 600 picture lies in a frame of width x height, top row first: scaled by
// s = min(width / 800, height / 600), its 4:3 share of the limiting side rounded, centred.
struct Area {
  int left, top, width, height;
};

Area PictureAreaIn(int width, int height) {
  const double scale = std::min(width / 800.0, height / 600.0);
  Area area{};
  area.width = std::min(width, static_cast<int>(std::lround(800 * scale)));
  area.height = std::min(height, static_cast<int>(std::lround(600 * scale)));
  area.left = (width - area.width) / 2;
  const int bottom = (height - area.height) / 2;
  area.top = height - bottom - area.height;
  return area;
}

// How much of each source pixel from..from+length-1 falls into each of parts equal parts of
// the span: for every part, its pixels' indices and weights (summing to 1).
struct Share {
  int pixel;
  double weight;
};
std::vector<std::vector<Share>> BoxShares(int length, int parts) {
  std::vector<std::vector<Share>> shares(static_cast<std::size_t>(parts));
  const double step = static_cast<double>(length) / parts;
  for (int part = 0; part < parts; ++part) {
    const double begin = part * step;
    const double end = begin + step;
    for (int pixel = static_cast<int>(begin); pixel < length && pixel < end; ++pixel) {
      const double covered = std::min<double>(pixel + 1, end) - std::max<double>(pixel, begin);
      if (covered > 0) shares[static_cast<std::size_t>(part)].push_back({pixel, covered / step});
    }
  }
  return shares;
}

// The area of the frame reduced to 800 x 600 by a box filter, RGB as doubles, top row first.
std::vector<double> ReduceArea(const Picture& frame, const Area& area) {
  const auto across = BoxShares(area.width, 800);
  const auto down = BoxShares(area.height, 600);
  std::vector<double> rows(static_cast<std::size_t>(area.height) * 800 * 3);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < 800; ++x)
      for (const Share& share : across[static_cast<std::size_t>(x)]) {
        const std::uint8_t* p =
            &frame.pixels[(static_cast<std::size_t>(area.top + y) * frame.width + area.left +
                           share.pixel) *
                          3];
        for (int c = 0; c < 3; ++c)
          rows[(static_cast<std::size_t>(y) * 800 + x) * 3 + c] += share.weight * p[c];
      }
  std::vector<double> reduced(800 * 600 * 3);
  for (int y = 0; y < 600; ++y)
    for (const Share& share : down[static_cast<std::size_t>(y)])
      for (int i = 0; i < 800 * 3; ++i)
        reduced[static_cast<std::size_t>(y) * 800 * 3 + i] +=
            share.weight * rows[static_cast<std::size_t>(share.pixel) * 800 * 3 + i];
  return reduced;
}

// The pixels outside the area that are not black.
long LitBarPixels(const Picture& frame, const Area& area) {
  long lit = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const bool inside = x >= area.left && x < area.left + area.width && y >= area.top &&
                          y < area.top + area.height;
      const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * frame.width + x) * 3];
      lit += !inside && (p[0] != 0 || p[1] != 0 || p[2] != 0);
    }
  return lit;
}

// A reduced frame and the 800 x 600 render differ in every edge, in the filtering of the
// textures and in the hinting of the glyphs, pixel by pixel; averaged over blocks of
// ScaleBlock x ScaleBlock pixels (a 32 x 24 grid) they agree closely, while a text, line or
// picture drawn at the wrong scale or place changes whole blocks. The glyphs are hinted anew
// at each size, so frames with the credits on screen get more room. Measured on llvmpipe at
// 1600x1200, 1920x1080 and 1200x1600: a right frame's largest block difference is at most 3.5
// without text and 14.5 with it. The faults tried: outlines 3 pixels wide at every size give
// 9.7 to 14.7 without text; glyphs set by their own advances at the new size 22 to 28 in most
// frames with credits; glyphs left at 18 pixels, or text placed in the output's pixels, 55 and
// more; a picture off centre or stretched, 140 and more. Drawing let onto the bars (no
// scissor) lights the top bar of a tall frame where a credit line reaches the picture's top.
constexpr int ScaleBlock = 25;
constexpr double PictureBlockTolerance = 8;
constexpr double CreditsBlockTolerance = 18;
// The credits are on screen in every frame of the finale, from 44001 ms on.
constexpr long CreditsFromMs = 44001;

// The largest difference of one channel's mean over a block, between the reduced frame and
// the 800 x 600 frame.
double LargestBlockDifference(const std::vector<double>& reduced, const Picture& picture) {
  double largest = 0;
  for (int by = 0; by < 600; by += ScaleBlock)
    for (int bx = 0; bx < 800; bx += ScaleBlock)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int y = by; y < by + ScaleBlock; ++y)
          for (int x = bx; x < bx + ScaleBlock; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 800 + x) * 3 + c;
            sum += reduced[i] - picture.pixels[i];
          }
        largest = std::max(largest, std::abs(sum) / (ScaleBlock * ScaleBlock));
      }
  return largest;
}

Picture Rounded(const std::vector<double>& reduced) {
  Picture picture;
  picture.width = 800;
  picture.height = 600;
  picture.pixels.resize(reduced.size());
  for (std::size_t i = 0; i < reduced.size(); ++i)
    picture.pixels[i] = static_cast<std::uint8_t>(std::lround(std::clamp(reduced[i], 0.0, 255.0)));
  return picture;
}

// Renders each clock value at 800 x 600 and at each size, and checks that every frame of
// another size has black bars around the picture's area, and that the area reduced to
// 800 x 600 is the 800 x 600 frame.
bool CheckScaled(const std::string& recorder, const std::string& output,
                 const std::vector<std::string>& sizes, const std::vector<std::string>& times) {
  mkdir(output.c_str(), 0755);
  int failed = 0;
  int checked = 0;
  for (const std::string& ms : times) {
    Picture picture;
    if (!Capture(recorder, output, ms, "800x600", picture)) {
      ++failed;
      continue;
    }
    for (const std::string& size : sizes) {
      ++checked;
      Picture frame;
      if (!Capture(recorder, output, ms, size, frame)) {
        ++failed;
        continue;
      }
      const Area area = PictureAreaIn(frame.width, frame.height);
      const long lit = LitBarPixels(frame, area);
      const std::vector<double> reduced = ReduceArea(frame, area);
      const double largest = LargestBlockDifference(reduced, picture);
      const double tolerance =
          std::atol(ms.c_str()) >= CreditsFromMs ? CreditsBlockTolerance : PictureBlockTolerance;
      std::printf(
          "%s ms at %s: %ld bar pixels not black; reduced to 800x600, the largest "
          "difference of a %dx%d block's mean is %.1f",
          ms.c_str(), size.c_str(), lit, ScaleBlock, ScaleBlock, largest);
      if (lit == 0 && largest <= tolerance) {
        std::printf("\n");
        continue;
      }
      std::printf("; allowed are 0 and %.1f\n", tolerance);
      ++failed;
      const std::string stem = output + "/" + size + "-" + ms;
      WritePng(stem + "-frame.png", frame);
      WritePng(stem + "-reduced.png", Rounded(reduced));
      WritePng(stem + "-800x600.png", picture);
      std::printf("  written: %s-frame.png, %s-reduced.png, %s-800x600.png\n", stem.c_str(),
                  stem.c_str(), stem.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", checked - failed, failed);
  return failed == 0;
}

// "1600x1200,1920x1080" as its sizes.
std::vector<std::string> SplitSizes(const std::string& list) {
  std::vector<std::string> sizes;
  for (std::size_t begin = 0; begin <= list.size();) {
    const std::size_t comma = std::min(list.find(',', begin), list.size());
    if (comma > begin) sizes.push_back(list.substr(begin, comma - begin));
    begin = comma + 1;
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  const bool check = argc >= 6 && command == "check";
  const bool update = argc >= 5 && command == "update";
  const bool scaled = argc >= 5 && command == "scaled";
  if (!check && !update && !scaled) {
    std::fputs(
        "usage: reference_frames check RECORDER WxH REFERENCES OUTPUT MS...\n"
        "       reference_frames update RECORDER WxH REFERENCES MS...\n"
        "       reference_frames scaled RECORDER OUTPUT WxH[,WxH...] MS...\n",
        stderr);
    return 2;
  }
  const int first = check ? 6 : 5;
  const std::vector<std::string> times(argv + first, argv + argc);
  if (check) return Check(argv[2], argv[3], argv[4], argv[5], times) ? 0 : 1;
  if (scaled) return CheckScaled(argv[2], argv[3], SplitSizes(argv[4]), times) ? 0 : 1;
  return Update(argv[2], argv[3], argv[4], times) ? 0 : 1;
}
