// Renders the soundtrack offline, for a video or on its own, on the synthesiser the demo plays it
// on.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "capture/output.h"
#include "capture/stop.h"
#include "platform/offline_soundtrack.h"

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The header of a 16-bit stereo PCM WAV file holding `frames` sample frames.
std::vector<std::uint8_t> WavHeader(std::uint32_t frames) {
  const std::uint32_t dataBytes = frames * 4;
  std::vector<std::uint8_t> header;
  for (char c : {'R', 'I', 'F', 'F'}) header.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(header, 36 + dataBytes, 4);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
    header.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(header, 16, 4);  // format chunk size
  PutLittleEndian(header, 1, 2);   // PCM
  PutLittleEndian(header, 2, 2);   // channels
  PutLittleEndian(header, SoundtrackSampleRate, 4);
  PutLittleEndian(header, SoundtrackSampleRate * 4, 4);  // bytes per second
  PutLittleEndian(header, 4, 2);                         // bytes per frame
  PutLittleEndian(header, 16, 2);                        // bits per sample
  for (char c : {'d', 'a', 't', 'a'}) header.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(header, dataBytes, 4);
  return header;
}

// Why the music file cannot be read: missing, not a file, too large or not MIDI.
std::string MusicFileFault(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    const int error = errno;
    return "cannot read " + ShownText(path) + ": " +
           (error == ENOENT && lstat(path.c_str(), &info) == 0 ? "a link to nothing"
                                                               : std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) return ShownText(path) + " is not a file";
  if (access(path.c_str(), R_OK) != 0)
    return "cannot read " + ShownText(path) + ": " + std::strerror(errno);
  return ShownText(path) + " is not a MIDI file of at most 1 MiB";
}

// The folder the recorder runs from, with a slash at the end; empty when unknown.
std::string OwnFolder() {
  char path[4096];
  const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return "";
  const std::string exe(path, static_cast<std::size_t>(size));
  return exe.substr(0, exe.rfind('/') + 1);
}

// A file the synthesiser takes: a MIDI file of at most MusicFileSizeMost bytes. Empty when
// it is one, else why not.
std::string MusicFault(const std::string& path) {
  std::vector<std::uint8_t> song(static_cast<std::size_t>(MusicFileSizeMost));
  return ReadMusicFile(path.c_str(), song.data()) < 0 ? MusicFileFault(path) : "";
}

SoundtrackResult Failure(std::string fault) {
  return {SoundtrackOutcome::Failed, std::move(fault)};
}

}  // namespace

std::string FindMusic(CaptureOptions& options) {
  const bool needed = options.mode == CaptureMode::Audio ||
                      (options.mode == CaptureMode::Video && options.noMusic == 0);
  if (!needed) return "";
  if (!options.music.empty()) return MusicFault(options.music);
  // The first that exists is the one meant: one there that does not play is not passed over.
  std::string folder = OwnFolder();
  std::vector<std::string> places = {"music.mid"};
  if (!folder.empty()) {
    places.push_back(folder + "music.mid");
    // bin/../share/... read as share/..., for the message.
    std::string installed = DEMO_INSTALLED_MUSIC;
    while (installed.rfind("../", 0) == 0 && folder.size() > 1) {
      folder.erase(folder.rfind('/', folder.size() - 2) + 1);
      installed.erase(0, 3);
    }
    places.push_back(folder + installed);
  }
  for (const std::string& place : places) {
    // A link there, even one to nothing, names the file meant.
    struct stat info;
    if (lstat(place.c_str(), &info) != 0) continue;
    options.music = place;
    return MusicFault(place);
  }
  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  return "no music: none at " + looked + "; give one with --music FILE" +
         (options.mode == CaptureMode::Video ? ", or --no-music for a video without sound" : "");
}

SoundtrackResult RenderSoundtrack(const std::string& midiPath, long long firstFrame,
                                  long long lastFrame, const std::string& wavPath) {
  std::vector<std::uint8_t> song(static_cast<std::size_t>(MusicFileSizeMost));
  const long size = ReadMusicFile(midiPath.c_str(), song.data());
  if (size < 0) return Failure(MusicFileFault(midiPath));
  OfflineSynth* synth = nullptr;
  switch (OpenOfflineSynth(song.data(), size, synth)) {
    case SynthResult::Ready: break;
    case SynthResult::NoSynth: return Failure("the synthesiser cannot be started");
    case SynthResult::NoSoundFont:
      return Failure("no General MIDI SoundFont in /usr/share/sounds/sf2 can be loaded");
    case SynthResult::SongRefused: return Failure("the synthesiser cannot play " + midiPath);
  }

  std::FILE* file = std::fopen(wavPath.c_str(), "wb");
  bool written = file != nullptr;
  // The demo's clock starts with the music, so sound and picture share time zero.
  const std::uint32_t first = static_cast<std::uint32_t>(firstFrame);
  const std::uint32_t last = static_cast<std::uint32_t>(lastFrame);
  if (written) {
    const std::vector<std::uint8_t> header = WavHeader(last - first);
    written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  }
  std::vector<std::int16_t> block(2 * 1024);
  for (std::uint32_t at = 0; written && at < last && StopSignal() == 0;) {
    const std::uint32_t frames = std::min<std::uint32_t>(1024, last - at);
    RenderOfflineSynth(*synth, block.data(), static_cast<int>(frames));
    // Frames before the stretch are rendered too, so that the player reaches it in step.
    const std::uint32_t skip = at < first ? std::min(frames, first - at) : 0;
    if (frames > skip)
      written = std::fwrite(block.data() + 2 * skip, 4, frames - skip, file) == frames - skip;
    at += frames;
  }
  int fault = written ? 0 : errno;
  if (file != nullptr && std::fclose(file) != 0 && fault == 0) fault = errno;
  CloseOfflineSynth(synth);
  if (fault != 0) return Failure("cannot write " + wavPath + ": " + std::strerror(fault));
  if (StopSignal() != 0) return {SoundtrackOutcome::Stopped, ""};
  return {SoundtrackOutcome::Written, ""};
}
