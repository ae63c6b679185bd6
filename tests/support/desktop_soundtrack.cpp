// The soundtrack as the desktop's synth plays it, for the browser tests to hold the page's
// music against: MS milliseconds of the song from its start, as raw 16-bit stereo samples at
// the soundtrack's rate on standard output.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/offline_soundtrack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: desktop_soundtrack MUSIC.MID MS\n");
    return 2;
  }
  std::vector<std::uint8_t> song(static_cast<std::size_t>(MusicFileSizeMost));
  const long size = ReadMusicFile(argv[1], song.data());
  OfflineSynth* synth = nullptr;
  if (size < 0 || OpenOfflineSynth(song.data(), size, synth) != SynthResult::Ready) {
    std::fprintf(stderr, "desktop_soundtrack: cannot play %s\n", argv[1]);
    return 1;
  }
  long frames = std::atol(argv[2]) * SoundtrackSampleRate / 1000;
  std::vector<std::int16_t> block(2 * 1024);
  while (frames > 0) {
    const int now = frames < 1024 ? static_cast<int>(frames) : 1024;
    RenderOfflineSynth(*synth, block.data(), now);
    std::fwrite(block.data(), 4, static_cast<std::size_t>(now), stdout);
    frames -= now;
  }
  CloseOfflineSynth(synth);
  return 0;
}
