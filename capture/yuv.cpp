// BT.709 in the studio range, fixed point: coefficients in 1/65536, rounded to nearest, but
// Cb's blue one rounded up, so that each chroma's coefficients sum to zero and grey stays at 128.
#include "capture/yuv.h"

namespace {

// Y = 16 + 219/255 (0.2126 R + 0.7152 G + 0.0722 B)
constexpr int YR = 11966, YG = 40254, YB = 4064;
// Cb = 128 + 224/255 (B - Y') / 1.8556, Cr = 128 + 224/255 (R - Y') / 1.5748
constexpr int CbR = -6596, CbG = -22189, CbB = 28785;
constexpr int CrR = 28784, CrG = -26145, CrB = -2639;

inline std::uint8_t Luma(const std::uint8_t* bgra) {
  return static_cast<std::uint8_t>(
      (YR * bgra[2] + YG * bgra[1] + YB * bgra[0] + (16 << 16) + 32768) >> 16);
}

}  // namespace

std::size_t Yuv420Bytes(int width, int height) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return pixels + pixels / 2;
}

void BgraRowsToYuv420(const std::uint8_t* __restrict top, const std::uint8_t* __restrict bottom,
                      int width, std::uint8_t* __restrict lumaTop,
                      std::uint8_t* __restrict lumaBottom, std::uint8_t* __restrict cb,
                      std::uint8_t* __restrict cr) {
  for (int x = 0; x < width; ++x) {
    lumaTop[x] = Luma(top + 4 * x);
    lumaBottom[x] = Luma(bottom + 4 * x);
  }
  // Eight samples to each chroma: weights 1, 2, 1 across, on both rows; the first column has
  // none to its left and stands in for it. Written out, so that the compiler vectorises it.
  const auto chroma = [&](int j, int left) {
    const int x = 4 * 2 * j;
    const int b =
        top[left] + 2 * top[x] + top[x + 4] + bottom[left] + 2 * bottom[x] + bottom[x + 4];
    const int g = top[left + 1] + 2 * top[x + 1] + top[x + 5] + bottom[left + 1] +
                  2 * bottom[x + 1] + bottom[x + 5];
    const int r = top[left + 2] + 2 * top[x + 2] + top[x + 6] + bottom[left + 2] +
                  2 * bottom[x + 2] + bottom[x + 6];
    cb[j] =
        static_cast<std::uint8_t>((CbR * r + CbG * g + CbB * b + (128 << 19) + (1 << 18)) >> 19);
    cr[j] =
        static_cast<std::uint8_t>((CrR * r + CrG * g + CrB * b + (128 << 19) + (1 << 18)) >> 19);
  };
  if (width >= 2) chroma(0, 0);
  for (int j = 1; j < width / 2; ++j) chroma(j, 8 * j - 4);
}
