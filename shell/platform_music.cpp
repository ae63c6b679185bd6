// The sequencer device behind the music requests: a FluidSynth synth and MIDI player
// with the system's General MIDI SoundFont, heard through an SDL audio device.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <strings.h>

#include "shell/platform.h"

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
constexpr int SampleRate = 44100;
// The largest music file taken; a song many times longer than the demo fits easily.
constexpr off_t MaxFileSize = 1 << 20;

const char* const SoundFontPaths[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

std::uint8_t FileBytes[MaxFileSize];
fluid_settings_t* Settings;
fluid_synth_t* Synth;
fluid_player_t* Player;
SDL_AudioDeviceID AudioDevice;

void IgnoreLogMessage(int, const char*, void*) {}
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
  fluid_synth_write_s16(Synth, frames, stream, 0, 2, stream, 1, 2);
}

// Copies the file into FileBytes, but only a regular file of sane size that starts as a
// MIDI file does: a FIFO would block the open, a device would never end, a directory or an
// empty file holds no song. The type is checked before the open and again on the open file.
long ReadMusicFile(const char* fileName) {
  struct stat info;
  if (fileName == nullptr || stat(fileName, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > MaxFileSize)
    return -1;
  const int file = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return -1;
  long size = -1;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxFileSize) {
    size = 0;
    while (size < info.st_size) {
      const ssize_t got = read(file, FileBytes + size, static_cast<size_t>(info.st_size - size));
      if (got <= 0) break;
      size += got;
    }
    if (size != info.st_size || size < 4 || std::memcmp(FileBytes, "MThd", 4) != 0) size = -1;
  }
  close(file);
  return size;
}

bool LoadSoundFont() {
  for (const char* path : SoundFontPaths) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
        fluid_synth_sfload(Synth, path, 1) != FLUID_FAILED)
      return true;
  }
  return false;
}

void FreeDevice() {
  if (AudioDevice != 0) {
    SDL_CloseAudioDevice(AudioDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AudioDevice = 0;
  }
  if (Player != nullptr) {
    fluid_player_stop(Player);
    delete_fluid_player(Player);
    Player = nullptr;
  }
  if (Synth != nullptr) delete_fluid_synth(Synth);
  Synth = nullptr;
  if (Settings != nullptr) delete_fluid_settings(Settings);
  Settings = nullptr;
}

bool OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  QuietAlsa();
  SDL_AudioSpec wanted{};
  wanted.freq = SampleRate;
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
  if (Synth != nullptr) return MusicErrorBadDevice;  // one sequencer at a time
  const long size = ReadMusicFile(record->elementName);
  if (size < 0) return MusicErrorBadFile;

  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
    fluid_set_log_function(level, IgnoreLogMessage, nullptr);
  Settings = new_fluid_settings();
  if (Settings != nullptr) {
    fluid_settings_setnum(Settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(Settings, "synth.gain", 0.6);
    fluid_settings_setstr(Settings, "player.timing-source", "sample");
    Synth = new_fluid_synth(Settings);
  }
  if (Synth == nullptr || !LoadSoundFont()) {
    FreeDevice();
    return MusicErrorNoSynth;
  }
  Player = new_fluid_player(Synth);
  if (Player == nullptr || fluid_player_add_mem(Player, FileBytes, static_cast<size_t>(size)) !=
                               FLUID_OK) {
    FreeDevice();
    return MusicErrorBadFile;
  }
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
  if (device != TheDeviceId || Synth == nullptr) return MusicErrorBadDevice;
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
      if (fluid_player_play(Player) != FLUID_OK) return MusicErrorNoSynth;
      SDL_PauseAudioDevice(AudioDevice, 0);
      return 0;
    case MusicClose:
      FreeDevice();
      return 0;
    default:
      return MusicErrorBadCommand;
  }
}
