// The soundtrack as the desktop's synth plays it, for the browser tests to hold the page's
// music against: MS milliseconds of the song from its start, as raw 16-bit stereo samples at
// the soundtrack's rate on standard output.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sdl/soundtrack_synth.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: desktop_soundtrack MUSIC.MID MS\n");
    return 2;
  }
  std::vector<std::uint8_t> song(static_cast<std::size_t>(MusicFileSizeMost));
  const long size = ReadMusicFile(argv[1], song.data());
  SoundtrackSynth synth;
  if (size < 0 || OpenSoundtrackSynth(song.data(), size, synth) != SynthResult::Ready) {
    std::fprintf(stderr, "desktop_soundtrack: cannot play %s\n", argv[1]);
    return 1;
  }
  fluid_player_play(synth.player);
  long frames = std::atol(argv[2]) * SoundtrackSampleRate / 1000;
  std::vector<std::int16_t> block(2 * 1024);
  while (frames > 0) {
    const int now = frames < 1024 ? static_cast<int>(frames) : 1024;
    fluid_synth_write_s16(synth.synth, now, block.data(), 0, 2, block.data(), 1, 2);
    std::fwrite(block.data(), 4, static_cast<std::size_t>(now), stdout);
    frames -= now;
  }
  CloseSoundtrackSynth(synth);
  return 0;
}
