// Fuzzes the music file check and the synthesiser's load of what passes it: the bytes are the
// file; a player on the soundtrack's synth takes the song, parses it and plays its first
// moments. The synth and its SoundFont are made once, as the demo makes them: loading the
// SoundFont for every input would leave a few inputs a second.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/fluidsynth/soundtrack_synth.h"

namespace {

int File = -1;
char FilePath[64];
std::uint8_t Bytes[MusicFileSizeMost];
std::int16_t Samples[2 * 4096];
SoundtrackSynth Synth;

// The shortest song there is: a header and one track holding only its end.
const std::uint8_t EmptySong[] = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                  96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A file in memory, written anew for each input.
  File = memfd_create("music.mid", 0);
  if (File < 0 || OpenSoundtrackSynth(EmptySong, sizeof EmptySong, Synth) != SynthResult::Ready)
    std::abort();
  std::snprintf(FilePath, sizeof FilePath, "/proc/self/fd/%d", File);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(File, 0) != 0 || pwrite(File, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  const long length = ReadMusicFile(FilePath, Bytes);
  if (length < 0) return 0;
  fluid_player_t* player = new_fluid_player(Synth.synth);
  if (player == nullptr) std::abort();
  if (fluid_player_add_mem(player, Bytes, static_cast<size_t>(length)) == FLUID_OK &&
      fluid_player_play(player) == FLUID_OK) {
    for (int block = 0; block < 4; ++block)
      fluid_synth_write_s16(Synth.synth, 4096, Samples, 0, 2, Samples, 1, 2);
  }
  fluid_player_stop(player);
  delete_fluid_player(player);
  fluid_synth_system_reset(Synth.synth);  // no voice of this input sounds into the next
  return 0;
}
