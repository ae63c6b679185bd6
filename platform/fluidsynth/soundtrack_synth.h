// The synthesiser the soundtrack plays on: FluidSynth with the system's General MIDI
// SoundFont, its player clocked by the samples it renders. The live device and the
// recorder's offline render share it, so that both sound the same.
#pragma once

#include <fluidsynth.h>

#include <cstdint>

#include "platform/offline_soundtrack.h"

struct SoundtrackSynth {
  fluid_settings_t* settings;
  fluid_synth_t* synth;
  fluid_player_t* player;
};

// A synth with the SoundFont loaded and a player holding the song, not yet started; when a
// part cannot be made, everything is freed again and the result names the part.
SynthResult OpenSoundtrackSynth(const std::uint8_t* song, long size, SoundtrackSynth& synth);
void CloseSoundtrackSynth(SoundtrackSynth& synth);

// Loading the SoundFont is the slowest step of the start-up: PreloadSoundtrackSynth (the
// seam's PreloadSoundtrack) starts making the synth on a thread of its own while the window
// opens, the next OpenSoundtrackSynth takes it, and DropPreloadedSynth (in CloseSoundtrack)
// waits for and frees one that nothing took.
void PreloadSoundtrackSynth();
void DropPreloadedSynth();
