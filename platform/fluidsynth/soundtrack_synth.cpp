// Reads the music file safely and sets up the FluidSynth synth and player for it.
#include "platform/fluidsynth/soundtrack_synth.h"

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

std::uint32_t ReadBig32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A header chunk, then exactly the track chunks it names, each one whole. Handed a song with
// tracks it cannot find, or chunks of other kinds between them, FluidSynth's player can spin
// for ever on the audio thread.
bool HasWholeTracks(const std::uint8_t* bytes, long size) {
  const std::uint64_t end = static_cast<std::uint64_t>(size);
  if (end < 14 || std::memcmp(bytes, "MThd", 4) != 0 || ReadBig32(bytes + 4) < 6) return false;
  const unsigned tracks = unsigned{bytes[10]} << 8 | bytes[11];
  std::uint64_t at = 8 + std::uint64_t{ReadBig32(bytes + 4)};
  for (unsigned track = 0; track < tracks; ++track) {
    if (at + 8 > end || std::memcmp(bytes + at, "MTrk", 4) != 0) return false;
    at += 8 + std::uint64_t{ReadBig32(bytes + at + 4)};
    if (at > end) return false;
  }
  return tracks > 0;
}

// Music failures are silent, FluidSynth's own notes included.
void QuietFluidSynth() {
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
    fluid_set_log_function(level, IgnoreLogMessage, nullptr);
}

// The settings and the synth with the SoundFont loaded, or the part that could not be made
// (what was made is left in synth for the caller to free).
SynthResult MakeSynth(SoundtrackSynth& synth) {
  synth.settings = new_fluid_settings();
  if (synth.settings == nullptr) return SynthResult::NoSynth;
  fluid_settings_setnum(synth.settings, "synth.sample-rate", SoundtrackSampleRate);
  fluid_settings_setnum(synth.settings, "synth.gain", 0.6);
  fluid_settings_setstr(synth.settings, "player.timing-source", "sample");
  synth.synth = new_fluid_synth(synth.settings);
  if (synth.synth == nullptr) return SynthResult::NoSynth;
  return LoadSoundFont(synth.synth) ? SynthResult::Ready : SynthResult::NoSoundFont;
}

// The synth being made ahead on a thread of its own, until a soundtrack takes it.
struct Preload {
  pthread_t thread;
  bool running;
  SynthResult made;
  SoundtrackSynth synth;
};
Preload Preloaded;

void* PreloadSynth(void*) {
  Preloaded.made = MakeSynth(Preloaded.synth);
  return nullptr;
}

// The preloaded synth once its thread has ended, and how far it was made; the preload is
// over afterwards.
SynthResult TakePreloadedSynth(SoundtrackSynth& synth) {
  pthread_join(Preloaded.thread, nullptr);
  Preloaded.running = false;
  synth = Preloaded.synth;
  Preloaded.synth = SoundtrackSynth{};
  return Preloaded.made;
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
    if (size != info.st_size || !HasWholeTracks(bytes, size)) size = -1;
  }
  close(file);
  return size;
}

SynthResult OpenSoundtrackSynth(const std::uint8_t* song, long size, SoundtrackSynth& synth) {
  synth = SoundtrackSynth{};
  SynthResult result;
  if (Preloaded.running) {
    result = TakePreloadedSynth(synth);
  } else {
    QuietFluidSynth();
    result = MakeSynth(synth);
  }
  if (result == SynthResult::Ready) {
    synth.player = new_fluid_player(synth.synth);
    if (synth.player == nullptr)
      result = SynthResult::NoSynth;
    else if (fluid_player_add_mem(synth.player, song, static_cast<size_t>(size)) != FLUID_OK)
      result = SynthResult::SongRefused;
  }
  if (result != SynthResult::Ready) CloseSoundtrackSynth(synth);
  return result;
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
