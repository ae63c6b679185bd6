// The renderers' 4:2:0 conversion of a 1920-pixel pair of rows: the vector code against the
// reference that takes a column at a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "capture/yuv.h"

namespace {

template <bool Vectors>
void ConvertRows(benchmark::State& state) {
  constexpr int Width = 1920;
  std::vector<std::uint8_t> top(4 * Width), bottom(4 * Width);
  for (int i = 0; i < 4 * Width; ++i) {
    top[i] = static_cast<std::uint8_t>(i * 7);
    bottom[i] = static_cast<std::uint8_t>(i * 13);
  }
  std::vector<std::uint8_t> luma(2 * Width), chroma(Width);
  for (auto _ : state) {
    if (Vectors)
      BgraRowsToYuv420(top.data(), bottom.data(), Width, &luma[0], &luma[Width], &chroma[0],
                       &chroma[Width / 2]);
    else
      BgraRowsToYuv420Reference(top.data(), bottom.data(), Width, &luma[0], &luma[Width],
                                &chroma[0], &chroma[Width / 2]);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(ConvertRows<false>)->Name("BM_YuvRowsReference");
BENCHMARK(ConvertRows<true>)->Name("BM_YuvRowsVectors");
