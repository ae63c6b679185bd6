// Writes the demo's two pictures, colors.bmp and blue.bmp, into the given directory
// (resources/ when none is given): make_images [directory].
#include <cstdio>
#include <string>

#include "make_images.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : "resources";
  bool ok = WriteFile(directory + "/colors.bmp", make_images::MakeColorsImage());
  ok = WriteFile(directory + "/blue.bmp", make_images::MakeBlueImage()) && ok;
  if (!ok) std::fprintf(stderr, "make_images: cannot write into %s\n", directory.c_str());
  return ok ? 0 : 1;
}
