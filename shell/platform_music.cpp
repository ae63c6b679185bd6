// The sequencer device behind the music requests: a FluidSynth synth and MIDI player
// with the system's General MIDI SoundFont, heard through an SDL audio device.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <strings.h>

#include "shell/platform.h"
#include "shell/platform_synth.h"

namespace {

// Error codes of the requests; every one just means "no music".
enum : std::uint32_t {
  MusicErrorBadDevice = 257,
  MusicErrorBadCommand = 261,
  MusicErrorBadFlags = 274,
  MusicErrorBadFile = 275,
  MusicErrorNoSynth = 276,
  MusicErrorNoAudio = 278,
};

constexpr std::uint32_t TheDeviceId = 1;

std::uint8_t FileBytes[MusicFileSizeMost];
SoundtrackSynth Sequencer;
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
  fluid_synth_write_s16(Sequencer.synth, frames, stream, 0, 2, stream, 1, 2);
}

void FreeDevice() {
  if (AudioDevice != 0) {
    SDL_CloseAudioDevice(AudioDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AudioDevice = 0;
  }
  CloseSoundtrackSynth(Sequencer);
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

std::uint32_t OpenSequencer(std::uint32_t flags, MusicOpenRecord* record) {
  if (record == nullptr || (flags & (MusicFlagOpenType | MusicFlagOpenElement)) !=
                               (MusicFlagOpenType | MusicFlagOpenElement))
    return MusicErrorBadFlags;
  if (record->deviceType == nullptr || strcasecmp(record->deviceType, "sequencer") != 0)
    return MusicErrorBadDevice;
  if (Sequencer.synth != nullptr) return MusicErrorBadDevice;  // one sequencer at a time
  const long size = ReadMusicFile(record->elementName, FileBytes);
  if (size < 0) return MusicErrorBadFile;
  if (OpenSoundtrackSynth(FileBytes, size, Sequencer) != SynthResult::Ready) return MusicErrorNoSynth;
  if (!OpenAudio()) {
    FreeDevice();
    return MusicErrorNoAudio;
  }
  record->deviceId = TheDeviceId;
  return 0;
}

}  // namespace

std::uint32_t SendMusicRequest(std::uint32_t device, std::uint32_t command, std::uint32_t flags,
                               void* record) {
  if (command == MusicOpen) return OpenSequencer(flags, static_cast<MusicOpenRecord*>(record));
  if (device != TheDeviceId || Sequencer.synth == nullptr) return MusicErrorBadDevice;
  switch (command) {
    case MusicStatus: {
      auto* status = static_cast<MusicStatusRecord*>(record);
      if (status == nullptr || (flags & MusicFlagStatusItem) == 0) return MusicErrorBadFlags;
      if (status->item != MusicStatusPort) return MusicErrorBadFlags;
      status->answer = MidiMapperPort;  // the synth plays whatever the file asks for
      return 0;
    }
    case MusicPlay:
      // The player starts with the first samples pulled; nothing here waits for it.
      if (fluid_player_play(Sequencer.player) != FLUID_OK) return MusicErrorNoSynth;
      SDL_PauseAudioDevice(AudioDevice, 0);
      return 0;
    case MusicClose:
      FreeDevice();
      return 0;
    default:
      return MusicErrorBadCommand;
  }
}
