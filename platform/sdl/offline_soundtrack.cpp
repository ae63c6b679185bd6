// The recorder's offline soundtrack on the synth the SDL backend plays live.
#include <cstdlib>

#include "platform/offline_soundtrack.h"
#include "platform/fluidsynth/soundtrack_synth.h"

// A heap-held synth and player: opening starts the player, and each render then moves the song on
// by the frames it writes, with no audio device pulling them.
struct OfflineSynth {
  SoundtrackSynth synth;
};

SynthResult OpenOfflineSynth(const std::uint8_t* song, long size, OfflineSynth*& synth) {
  // Zeroed, as the live soundtrack's static synth is before its first open.
  synth = static_cast<OfflineSynth*>(std::calloc(1, sizeof(OfflineSynth)));
  if (synth == nullptr) return SynthResult::NoSynth;
  const SynthResult result = OpenSoundtrackSynth(song, size, synth->synth);
  if (result != SynthResult::Ready) {
    std::free(synth);
    synth = nullptr;
    return result;
  }
  fluid_player_play(synth->synth.player);
  return result;
}

void RenderOfflineSynth(OfflineSynth& synth, std::int16_t* stereo, int frames) {
  // Left starts at 0 and right at 1, both in steps of 2: frame 3 lands in stereo[6] and stereo[7],
  // so the buffer must hold 2 * frames samples.
  fluid_synth_write_s16(synth.synth.synth, frames, stereo, 0, 2, stereo, 1, 2);
}

void CloseOfflineSynth(OfflineSynth* synth) {
  // A failed open leaves the pointer null, which may be passed here.
  if (synth == nullptr) return;
  CloseSoundtrackSynth(synth->synth);
  std::free(synth);
}
