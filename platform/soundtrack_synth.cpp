// Reads the music file safely and sets up the FluidSynth synth and player for it.
#include "platform/soundtrack_synth.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

const char* const SoundFontPaths[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

void IgnoreLogMessage(int, const char*, void*) {}

bool LoadSoundFont(fluid_synth_t* synth) {
  for (const char* path : SoundFontPaths) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
        fluid_synth_sfload(synth, path, 1) != FLUID_FAILED)
      return true;
  }
  return false;
}

// Music failures are silent, FluidSynth's own notes included.
void QuietFluidSynth() {
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
    fluid_set_log_function(level, IgnoreLogMessage, nullptr);
}

// The settings and the synth with the SoundFont loaded; false when a part cannot be made
// (what was made is left in synth for the caller to free).
bool MakeSynth(SoundtrackSynth& synth) {
  synth.settings = new_fluid_settings();
  if (synth.settings == nullptr) return false;
  fluid_settings_setnum(synth.settings, "synth.sample-rate", SoundtrackSampleRate);
  fluid_settings_setnum(synth.settings, "synth.gain", 0.6);
  fluid_settings_setstr(synth.settings, "player.timing-source", "sample");
  synth.synth = new_fluid_synth(synth.settings);
  return synth.synth != nullptr && LoadSoundFont(synth.synth);
}

// The synth being made ahead on a thread of its own, until a soundtrack takes it.
struct Preload {
  pthread_t thread;
  bool running;
  bool loaded;
  SoundtrackSynth synth;
};
Preload Preloaded;

void* PreloadSynth(void*) {
  Preloaded.loaded = MakeSynth(Preloaded.synth);
  return nullptr;
}

// The preloaded synth once its thread has ended, and whether it was made whole; the
// preload is over afterwards.
bool TakePreloadedSynth(SoundtrackSynth& synth) {
  pthread_join(Preloaded.thread, nullptr);
  Preloaded.running = false;
  synth = Preloaded.synth;
  Preloaded.synth = SoundtrackSynth{};
  return Preloaded.loaded;
}

}  // namespace

void PreloadSoundtrackSynth() {
  if (Preloaded.running) return;
  QuietFluidSynth();
  Preloaded = Preload{};
  Preloaded.running = pthread_create(&Preloaded.thread, nullptr, PreloadSynth, nullptr) == 0;
}

void DropPreloadedSynth() {
  if (!Preloaded.running) return;
  SoundtrackSynth synth;
  TakePreloadedSynth(synth);
  CloseSoundtrackSynth(synth);
}

// A FIFO would block the open, a device would never end, a directory or an empty file
// holds no song. The type is checked before the open and again on the open file.
long ReadMusicFile(const char* fileName, std::uint8_t* bytes) {
  struct stat info;
  if (fileName == nullptr || stat(fileName, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > MusicFileSizeMost)
    return -1;
  const int file = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return -1;
  long size = -1;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MusicFileSizeMost) {
    size = 0;
    while (size < info.st_size) {
      const ssize_t got = read(file, bytes + size, static_cast<size_t>(info.st_size - size));
      if (got <= 0) break;
      size += got;
    }
    if (size != info.st_size || size < 4 || std::memcmp(bytes, "MThd", 4) != 0) size = -1;
  }
  close(file);
  return size;
}

bool OpenSoundtrackSynth(const std::uint8_t* song, long size, SoundtrackSynth& synth) {
  synth = SoundtrackSynth{};
  bool loaded;
  if (Preloaded.running) {
    loaded = TakePreloadedSynth(synth);
  } else {
    QuietFluidSynth();
    loaded = MakeSynth(synth);
  }
  if (loaded) synth.player = new_fluid_player(synth.synth);
  if (synth.player == nullptr ||
      fluid_player_add_mem(synth.player, song, static_cast<size_t>(size)) != FLUID_OK) {
    CloseSoundtrackSynth(synth);
    return false;
  }
  return true;
}

void CloseSoundtrackSynth(SoundtrackSynth& synth) {
  if (synth.player != nullptr) {
    fluid_player_stop(synth.player);
    delete_fluid_player(synth.player);
  }
  if (synth.synth != nullptr) delete_fluid_synth(synth.synth);
  if (synth.settings != nullptr) delete_fluid_settings(synth.settings);
  synth = SoundtrackSynth{};
}
