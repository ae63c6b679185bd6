// Fuzzes the recorder's command line: the input is its arguments, separated by NUL bytes.
// Whatever is accepted must space its frames within the stretch asked for.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/capture_options.h"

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
  if (options.help) return 0;
  if (options.count < 1 || options.fromMs > options.toMs) std::abort();
  const std::int32_t first = FrameTime(options, 0);
  const std::int32_t last = FrameTime(options, options.count - 1);
  if (first != options.fromMs || last < first || last > options.toMs) std::abort();
  return 0;
}
