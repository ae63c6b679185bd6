// The application icon: a square frame of the demo, rendered by the recorder, cut down to
// each size the desktop's icon themes ask for by averaging the pixels each one covers.
// usage: make_icon FRAMES-DIR OUTDIR SIZE...   reads the one PNG in FRAMES-DIR, writes
// OUTDIR/icon-SIZE.png
#include <dirent.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel
};

bool ReadPng(const char* path, Image& image) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&reader, path)) {
    std::fprintf(stderr, "make_icon: %s: %s\n", path, reader.message);
    return false;
  }
  reader.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(reader.width);
  image.height = static_cast<int>(reader.height);
  image.rgb.resize(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, image.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "make_icon: %s: %s\n", path, reader.message);
    return false;
  }
  return true;
}

bool WritePng(const char* path, const Image& image) {
  png_image writer{};
  writer.version = PNG_IMAGE_VERSION;
  writer.width = static_cast<png_uint_32>(image.width);
  writer.height = static_cast<png_uint_32>(image.height);
  writer.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&writer, path, 0, image.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "make_icon: %s: %s\n", path, writer.message);
    return false;
  }
  return true;
}

// How much of source pixel i, of n, falls into output pixel o, of m, along one axis; the
// weights of one output pixel add up to 1.
double Coverage(int i, int n, int o, int m) {
  const double from = static_cast<double>(o) * n / m;
  const double to = static_cast<double>(o + 1) * n / m;
  const double lo = i > from ? i : from;
  const double hi = i + 1 < to ? i + 1 : to;
  return hi > lo ? (hi - lo) * m / n : 0.0;
}

// The image shrunk to size x size, each output pixel the area-weighted mean of the source.
Image Shrink(const Image& source, int size) {
  Image out;
  out.width = out.height = size;
  out.rgb.resize(static_cast<size_t>(size) * size * 3);
  for (int oy = 0; oy < size; ++oy) {
    const int y0 = oy * source.height / size;
    const int y1 = ((oy + 1) * source.height + size - 1) / size;
    for (int ox = 0; ox < size; ++ox) {
      const int x0 = ox * source.width / size;
      const int x1 = ((ox + 1) * source.width + size - 1) / size;
      double sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const double wy = Coverage(y, source.height, oy, size);
        for (int x = x0; x < x1; ++x) {
          const double w = wy * Coverage(x, source.width, ox, size);
          const unsigned char* p = &source.rgb[(static_cast<size_t>(y) * source.width + x) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
        }
      }
      unsigned char* q = &out.rgb[(static_cast<size_t>(oy) * size + ox) * 3];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(sum[c] + 0.5);
    }
  }
  return out;
}

// The one PNG in the folder the recorder wrote the frame into, whatever it named it.
bool FindFrame(const char* folder, std::string& path) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) {
    std::fprintf(stderr, "make_icon: cannot read %s\n", folder);
    return false;
  }
  int found = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::size_t length = std::strlen(entry->d_name);
    if (length > 4 && std::strcmp(entry->d_name + length - 4, ".png") == 0) {
      path = std::string(folder) + "/" + entry->d_name;
      ++found;
    }
  }
  closedir(dir);
  if (found != 1)
    std::fprintf(stderr, "make_icon: %s holds %d PNG files, not one\n", folder, found);
  return found == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icon FRAMES-DIR OUTDIR SIZE...\n");
    return 2;
  }
  std::string path;
  Image frame;
  if (!FindFrame(argv[1], path) || !ReadPng(path.c_str(), frame)) return 1;
  if (frame.width != frame.height) {
    std::fprintf(stderr, "make_icon: %s is %dx%d, not square\n", path.c_str(), frame.width,
                 frame.height);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > frame.width) {
      std::fprintf(stderr, "make_icon: size %s is not between 1 and %d\n", argv[i], frame.width);
      return 1;
    }
    char path[4096];
    std::snprintf(path, sizeof path, "%s/icon-%d.png", argv[2], size);
    if (!WritePng(path, Shrink(frame, size))) return 1;
  }
  return 0;
}
