// Renders the soundtrack offline, for the video, on the synthesiser the demo plays it on.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "capture/capture_output.h"
#include "platform/soundtrack_synth.h"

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
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) header.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(header, 16, 4);                         // format chunk size
  PutLittleEndian(header, 1, 2);                          // PCM
  PutLittleEndian(header, 2, 2);                          // channels
  PutLittleEndian(header, SoundtrackSampleRate, 4);
  PutLittleEndian(header, SoundtrackSampleRate * 4, 4);   // bytes per second
  PutLittleEndian(header, 4, 2);                          // bytes per frame
  PutLittleEndian(header, 16, 2);                         // bits per sample
  for (char c : {'d', 'a', 't', 'a'}) header.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(header, dataBytes, 4);
  return header;
}

std::uint32_t FramesAt(std::int32_t ms) {
  return static_cast<std::uint32_t>(static_cast<long long>(ms) * SoundtrackSampleRate / 1000);
}

}  // namespace

bool RenderSoundtrack(const std::string& midiPath, std::int32_t fromMs, std::int32_t toMs,
                      const std::string& wavPath) {
  std::vector<std::uint8_t> song(static_cast<std::size_t>(MusicFileSizeMost));
  const long size = ReadMusicFile(midiPath.c_str(), song.data());
  SoundtrackSynth synth;
  if (size < 0 || !OpenSoundtrackSynth(song.data(), size, synth)) return false;
  fluid_player_play(synth.player);

  std::FILE* file = std::fopen(wavPath.c_str(), "wb");
  bool written = file != nullptr;
  // The demo's clock starts with the music, so sound and picture share time zero.
  const std::uint32_t first = FramesAt(fromMs);
  const std::uint32_t last = FramesAt(toMs);
  if (written) {
    const std::vector<std::uint8_t> header = WavHeader(last - first);
    written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  }
  std::vector<std::int16_t> block(2 * 1024);
  for (std::uint32_t at = 0; written && at < last;) {
    const std::uint32_t frames = std::min<std::uint32_t>(1024, last - at);
    fluid_synth_write_s16(synth.synth, static_cast<int>(frames), block.data(), 0, 2, block.data(), 1, 2);
    // Frames before the stretch are rendered too, so that the player reaches it in step.
    const std::uint32_t skip = at < first ? std::min(frames, first - at) : 0;
    if (frames > skip)
      written = std::fwrite(block.data() + 2 * skip, 4, frames - skip, file) == frames - skip;
    at += frames;
  }
  if (file != nullptr && std::fclose(file) != 0) written = false;
  CloseSoundtrackSynth(synth);
  return written;
}
