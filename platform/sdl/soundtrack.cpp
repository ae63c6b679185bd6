// The soundtrack on SDL audio: a FluidSynth synth and MIDI player with the system's General
// MIDI SoundFont, its samples pulled by an SDL audio device.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "platform/platform.h"
#include "platform/fluidsynth/soundtrack_synth.h"

namespace {

// Everything the port's soundtrack holds: the song's file, its synth and the audio device.
struct SdlSoundtrack {
  std::uint8_t fileBytes[MusicFileSizeMost];
  SoundtrackSynth song;
  SDL_AudioDeviceID audioDevice;
};
SdlSoundtrack Soundtrack;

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
  fluid_synth_write_s16(Soundtrack.song.synth, frames, stream, 0, 2, stream, 1, 2);
}

void CloseSong() {
  if (Soundtrack.audioDevice != 0) {
    SDL_CloseAudioDevice(Soundtrack.audioDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Soundtrack.audioDevice = 0;
  }
  CloseSoundtrackSynth(Soundtrack.song);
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
  Soundtrack.audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (Soundtrack.audioDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

void PreloadSoundtrack() { PreloadSoundtrackSynth(); }

bool OpenSoundtrack(const char* fileName) {
  if (Soundtrack.song.synth != nullptr) return false;  // one soundtrack at a time
  const long size = ReadMusicFile(fileName, Soundtrack.fileBytes);
  if (size < 0 ||
      OpenSoundtrackSynth(Soundtrack.fileBytes, size, Soundtrack.song) != SynthResult::Ready)
    return false;
  if (!OpenAudio()) {
    CloseSong();
    return false;
  }
  return true;
}

bool PlaySoundtrack() {
  // The player starts with the first samples pulled; nothing here waits for it.
  if (Soundtrack.song.synth == nullptr || fluid_player_play(Soundtrack.song.player) != FLUID_OK)
    return false;
  SDL_PauseAudioDevice(Soundtrack.audioDevice, 0);
  return true;
}

void CloseSoundtrack() {
  CloseSong();
  DropPreloadedSynth();
}
