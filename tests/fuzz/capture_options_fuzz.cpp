// Fuzzes the recorder's command line: the input is its arguments, separated by NUL bytes.
// Whatever is accepted must place its frames within the stretch asked for.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"demo-capture"};
  words.emplace_back();
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);

  CaptureOptions options;
  std::string error;
  if (!ParseCaptureOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (options.help || options.version) return 0;  // printed, nothing recorded
  if (options.count < 1 || options.fromMs > options.toMs) std::abort();
  const std::int32_t first = FrameTime(options, 0);
  const std::int32_t last = FrameTime(options, options.count - 1);
  // A sheet spaces its frames from the stretch's start; the other modes take the frames of the
  // rate's grid from 0 ms that fall in the stretch, so the first lies within one frame of it.
  long long period = 0;
  if (options.mode != CaptureMode::Sheet)
    period = (1000LL * options.rateDenominator + options.rateNumerator - 1) / options.rateNumerator;
  if (first < options.fromMs || first - options.fromMs > period || last < first ||
      last > options.toMs)
    std::abort();
  return 0;
}
