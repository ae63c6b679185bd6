// The soundtrack on SDL audio: a FluidSynth synth and MIDI player with the system's General
// MIDI SoundFont, its samples pulled by an SDL audio device.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "platform/platform.h"
#include "platform/fluidsynth/soundtrack_synth.h"

namespace {

std::uint8_t FileBytes[MusicFileSizeMost];
SoundtrackSynth Song;
SDL_AudioDeviceID AudioDevice;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA tells standard error by itself when there is no sound card; a demo without sound
// says nothing. The library is only looked up, never loaded for this.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  const auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(IgnoreAlsaError);
  dlclose(alsa);
}

// Runs on SDL's audio thread: the synth renders exactly the samples asked for, and the
// player, clocked by those samples, moves on with them.
void PullSamples(void*, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(2 * sizeof(std::int16_t));
  fluid_synth_write_s16(Song.synth, frames, stream, 0, 2, stream, 1, 2);
}

void CloseSong() {
  if (AudioDevice != 0) {
    SDL_CloseAudioDevice(AudioDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AudioDevice = 0;
  }
  CloseSoundtrackSynth(Song);
}

bool OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  QuietAlsa();
  SDL_AudioSpec wanted{};
  wanted.freq = SoundtrackSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = PullSamples;
  SDL_AudioSpec obtained;
  AudioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (AudioDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

void PreloadSoundtrack() { PreloadSoundtrackSynth(); }

bool OpenSoundtrack(const char* fileName) {
  if (Song.synth != nullptr) return false;  // one soundtrack at a time
  const long size = ReadMusicFile(fileName, FileBytes);
  if (size < 0 || OpenSoundtrackSynth(FileBytes, size, Song) != SynthResult::Ready) return false;
  if (!OpenAudio()) {
    CloseSong();
    return false;
  }
  return true;
}

bool PlaySoundtrack() {
  // The player starts with the first samples pulled; nothing here waits for it.
  if (Song.synth == nullptr || fluid_player_play(Song.player) != FLUID_OK) return false;
  SDL_PauseAudioDevice(AudioDevice, 0);
  return true;
}

void CloseSoundtrack() {
  CloseSong();
  DropPreloadedSynth();
}
