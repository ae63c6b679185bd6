// BT.709 in the studio range, fixed point: coefficients in 1/65536, rounded to nearest, but
// Cb's blue one rounded up, so that each chroma's coefficients sum to zero and grey stays at 128.
#include "capture/yuv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void BgraRowsToYuv420Reference(const std::uint8_t* __restrict top,
                               const std::uint8_t* __restrict bottom, int width,
                               std::uint8_t* __restrict lumaTop,
                               std::uint8_t* __restrict lumaBottom, std::uint8_t* __restrict cb,
                               std::uint8_t* __restrict cr, int fromColumn, int fromSample) {
  for (int x = fromColumn; x < width; ++x) {
    lumaTop[x] = Luma(top + 4 * x);
    lumaBottom[x] = Luma(bottom + 4 * x);
  }
  // Eight samples to each chroma: weights 1, 2, 1 across, on both rows; the first column has
  // none to its left and stands in for it.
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
  if (fromSample == 0 && width >= 2) chroma(0, 0);
  for (int j = fromSample > 0 ? fromSample : 1; j < width / 2; ++j) chroma(j, 8 * j - 4);
}

#if defined(__SSE2__)
namespace {

// The sums of each pair of neighbouring 32-bit lanes of a and then of b: one value a pixel
// from the products that _mm_madd_epi16 leaves two to a pixel.
inline __m128i AddPairs(__m128i a, __m128i b) {
  const __m128 fa = _mm_castsi128_ps(a), fb = _mm_castsi128_ps(b);
  return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0))),
                       _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Four pixels' luma, as 32-bit lanes. Green's coefficient is past a signed 16-bit one: it is
// multiplied as YG - 65536, and green times 65536 added back.
inline __m128i Luma4(const std::uint8_t* bgra) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i coefficients = _mm_setr_epi16(YB, YG - 65536, YR, 0, YB, YG - 65536, YR, 0);
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra));
  const __m128i sums = AddPairs(_mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), coefficients),
                                _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), coefficients));
  const __m128i green = _mm_and_si128(_mm_slli_epi32(pixels, 8), _mm_set1_epi32(0x00FF0000));
  return _mm_srai_epi32(
      _mm_add_epi32(_mm_add_epi32(sums, green), _mm_set1_epi32((16 << 16) + 32768)), 16);
}

// Sixteen pixels' luma as bytes.
inline void Luma16(const std::uint8_t* bgra, std::uint8_t* luma) {
  const __m128i low = _mm_packs_epi32(Luma4(bgra), Luma4(bgra + 16));
  const __m128i high = _mm_packs_epi32(Luma4(bgra + 32), Luma4(bgra + 48));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(luma), _mm_packus_epi16(low, high));
}

// The two rows' 16-bit sums of two pixels, BGRA each, from either half of four loaded ones.
struct PixelPairs {
  __m128i low, high;
};
inline PixelPairs RowSums(const std::uint8_t* top, const std::uint8_t* bottom) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
  return {_mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)),
          _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero))};
}

// One chroma's [1 2 1] sum in the low half: the pair of its own column and the one after,
// and the pair before, whose second column is the one to its left.
inline __m128i Weighted(__m128i pair, __m128i before) {
  return _mm_add_epi16(_mm_add_epi16(pair, pair),
                       _mm_add_epi16(_mm_srli_si128(pair, 8), _mm_srli_si128(before, 8)));
}

// Four chromas from the sums of two pairs of them, with one matrix row.
inline __m128i Chroma4(__m128i first, __m128i second, __m128i coefficients) {
  const __m128i sums =
      AddPairs(_mm_madd_epi16(first, coefficients), _mm_madd_epi16(second, coefficients));
  return _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32((128 << 19) + (1 << 18))), 19);
}

}  // namespace
#endif

void BgraRowsToYuv420(const std::uint8_t* __restrict top, const std::uint8_t* __restrict bottom,
                      int width, std::uint8_t* __restrict lumaTop,
                      std::uint8_t* __restrict lumaBottom, std::uint8_t* __restrict cb,
                      std::uint8_t* __restrict cr) {
  int column = 0;
  int sample = 0;
#if defined(__SSE2__)
  for (; column + 16 <= width; column += 16) {
    Luma16(top + 4 * column, lumaTop + column);
    Luma16(bottom + 4 * column, lumaBottom + column);
  }
  // Eight chromas at a time from the second on, the pixels from two before the first's own
  // column to the one after the last's; the first and the rest by the reference.
  const __m128i cbRow = _mm_setr_epi16(CbB, CbG, CbR, 0, CbB, CbG, CbR, 0);
  const __m128i crRow = _mm_setr_epi16(CrB, CrG, CrR, 0, CrB, CrG, CrR, 0);
  if (width >= 2) {
    BgraRowsToYuv420Reference(top, bottom, 2, lumaTop, lumaBottom, cb, cr, 2, 0);
    sample = 1;
  }
  for (; sample + 8 <= width / 2; sample += 8) {
    const int x = 4 * (2 * sample - 2);
    const PixelPairs a = RowSums(top + x, bottom + x);
    const PixelPairs b = RowSums(top + x + 16, bottom + x + 16);
    const PixelPairs c = RowSums(top + x + 32, bottom + x + 32);
    const PixelPairs d = RowSums(top + x + 48, bottom + x + 48);
    const __m128i zero = _mm_setzero_si128();
    const __m128i e = _mm_add_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + x + 64)), zero),
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + x + 64)),
                          zero));
    // The pairs of samples 0 to 7 of the eight, and the pair before the first.
    const __m128i w0 = Weighted(a.high, a.low), w1 = Weighted(b.low, a.high);
    const __m128i w2 = Weighted(b.high, b.low), w3 = Weighted(c.low, b.high);
    const __m128i w4 = Weighted(c.high, c.low), w5 = Weighted(d.low, c.high);
    const __m128i w6 = Weighted(d.high, d.low), w7 = Weighted(e, d.high);
    const __m128i s01 = _mm_unpacklo_epi64(w0, w1), s23 = _mm_unpacklo_epi64(w2, w3);
    const __m128i s45 = _mm_unpacklo_epi64(w4, w5), s67 = _mm_unpacklo_epi64(w6, w7);
    const __m128i cbWords = _mm_packs_epi32(Chroma4(s01, s23, cbRow), Chroma4(s45, s67, cbRow));
    const __m128i crWords = _mm_packs_epi32(Chroma4(s01, s23, crRow), Chroma4(s45, s67, crRow));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cb + sample), _mm_packus_epi16(cbWords, zero));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cr + sample), _mm_packus_epi16(crWords, zero));
  }
#endif
  BgraRowsToYuv420Reference(top, bottom, width, lumaTop, lumaBottom, cb, cr, column, sample);
}
