// The two pictures the demo carries, made from tiling value noise with fixed seeds, so that
// the generator and the test that checks the committed files make the very same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace make_images {

struct Colour {
  double r, g, b;
};

// A lattice point hashed to a value in [0, 1), the same on every run.
inline double LatticeValue(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return (h >> 8) / 16777216.0;
}

inline double Fade(double f) { return f * f * f * (f * (f * 6 - 15) + 10); }

inline double Mix(double a, double b, double f) { return a + (b - a) * f; }

// Smooth value noise over a lattice of period x period cells that wraps at the edges, so
// the picture tiles without a seam; u and v run over [0, 1).
inline double TiledNoise(double u, double v, int period, std::uint32_t seed) {
  const double x = u * period;
  const double y = v * period;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = Fade(x - x0);
  const double fy = Fade(y - y0);
  const int xa = (x0 % period + period) % period, xb = (xa + 1) % period;
  const int ya = (y0 % period + period) % period, yb = (ya + 1) % period;
  const double bottom = Mix(LatticeValue(xa, ya, seed), LatticeValue(xb, ya, seed), fx);
  const double top = Mix(LatticeValue(xa, yb, seed), LatticeValue(xb, yb, seed), fx);
  return Mix(bottom, top, fy);
}

// Octaves of noise, each twice as fine and half as strong, scaled back to [0, 1).
inline double TiledFractal(double u, double v, int period, int octaves, std::uint32_t seed) {
  double sum = 0, weight = 1, total = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += weight * TiledNoise(u, v, period << octave, seed + 101u * octave);
    total += weight;
    weight *= 0.5;
  }
  return sum / total;
}

inline double SmoothStep(double edge0, double edge1, double x) {
  const double f = x <= edge0 ? 0 : x >= edge1 ? 1 : (x - edge0) / (edge1 - edge0);
  return f * f * (3 - 2 * f);
}

inline double Power(double x, int n) {
  double p = 1;
  for (int k = 0; k < n; ++k) p *= x;
  return p;
}

// Red, green, yellow and dark-blue patches: each colour has a noise field of its own and
// holds the places where its field is the strongest, blending softly into its neighbours;
// a finer field mottles the brightness inside the patches.
inline Colour ColorsPixel(double u, double v) {
  static const Colour palette[4] = {{205, 35, 30}, {45, 165, 45}, {240, 205, 45}, {25, 35, 125}};
  Colour sum{0, 0, 0};
  double total = 0;
  for (int k = 0; k < 4; ++k) {
    const double w = Power(TiledFractal(u, v, 4, 3, 11u + k), 14);
    sum = {sum.r + w * palette[k].r, sum.g + w * palette[k].g, sum.b + w * palette[k].b};
    total += w;
  }
  const double mottle = 0.72 + 0.56 * TiledFractal(u, v, 16, 2, 7u);
  return {sum.r / total * mottle, sum.g / total * mottle, sum.b / total * mottle};
}

// Deep and middle blues in soft clouds, mottled finely, with light-blue highlights where a
// second field peaks.
inline Colour BluePixel(double u, double v) {
  const Colour deep{12, 28, 105}, middle{45, 100, 210}, light{165, 215, 255};
  const double cloud = SmoothStep(0.25, 0.75, TiledFractal(u, v, 4, 3, 21u));
  const double mottle = 0.82 + 0.36 * TiledNoise(u, v, 16, 23u);
  const double glow = SmoothStep(0.56, 0.78, TiledFractal(u, v, 8, 2, 22u));
  const Colour base{Mix(deep.r, middle.r, cloud) * mottle, Mix(deep.g, middle.g, cloud) * mottle,
                    Mix(deep.b, middle.b, cloud) * mottle};
  return {Mix(base.r, light.r, glow), Mix(base.g, light.g, glow), Mix(base.b, light.b, glow)};
}

inline void PutLittleEndian(std::uint8_t* bytes, std::size_t at, std::uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

inline std::uint8_t ByteOf(double value) {
  return static_cast<std::uint8_t>(value <= 0 ? 0 : value >= 255 ? 255 : value + 0.5);
}

inline constexpr int ColorsSide = 64;
inline constexpr int BlueSide = 32;

// The bytes of the file image of a square picture of the given side.
inline constexpr std::uint32_t BmpFileSize(int side) {
  return 54 + static_cast<std::uint32_t>(side * side * 3);
}

// A complete uncompressed 24-bit BMP file image of a square picture whose rows need no
// filler, written into bytes (BmpFileSize(side) of them): the pixels follow the 54 header
// bytes, bottom row first, blue-green-red.
inline void WriteBmpFileImage(int side, Colour (*pixel)(double u, double v), std::uint8_t* bytes) {
  const std::uint32_t pixelBytes = BmpFileSize(side) - 54;
  for (int k = 0; k < 54; ++k) bytes[k] = 0;
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittleEndian(bytes, 2, 54 + pixelBytes, 4);  // file size
  PutLittleEndian(bytes, 10, 54, 4);              // offset of the pixels
  PutLittleEndian(bytes, 14, 40, 4);              // size of the info header
  PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(side), 4);
  PutLittleEndian(bytes, 22, static_cast<std::uint32_t>(side), 4);
  PutLittleEndian(bytes, 26, 1, 2);           // planes
  PutLittleEndian(bytes, 28, 24, 2);          // bits per pixel
  PutLittleEndian(bytes, 34, pixelBytes, 4);  // image size; compression and colours 0
  PutLittleEndian(bytes, 38, 2835, 4);        // 72 dots per inch
  PutLittleEndian(bytes, 42, 2835, 4);
  std::size_t at = 54;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const Colour c = pixel((column + 0.5) / side, (row + 0.5) / side);
      bytes[at++] = ByteOf(c.b);
      bytes[at++] = ByteOf(c.g);
      bytes[at++] = ByteOf(c.r);
    }
  }
}

inline void WriteColorsImage(std::uint8_t* bytes) {
  WriteBmpFileImage(ColorsSide, ColorsPixel, bytes);
}
inline void WriteBlueImage(std::uint8_t* bytes) { WriteBmpFileImage(BlueSide, BluePixel, bytes); }

inline std::vector<std::uint8_t> MakeColorsImage() {
  std::vector<std::uint8_t> bytes(BmpFileSize(ColorsSide));
  WriteColorsImage(bytes.data());
  return bytes;
}

inline std::vector<std::uint8_t> MakeBlueImage() {
  std::vector<std::uint8_t> bytes(BmpFileSize(BlueSide));
  WriteBlueImage(bytes.data());
  return bytes;
}

}  // namespace make_images
