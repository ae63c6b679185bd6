// The soundtrack rendered offline, for the recorder, on the synthesiser the demo plays it on
// live, so that both sound the same. A backend that the recorder runs on provides these
// beside the seam; its synth stays its own business.
#pragma once

#include <cstdint>

inline constexpr int SoundtrackSampleRate = 44100;
// The largest music file taken; a song many times longer than the demo fits easily.
inline constexpr long MusicFileSizeMost = 1 << 20;

// Copies the file into bytes (room for MusicFileSizeMost), but only a regular file of sane
// size that is a MIDI file with all its tracks whole does; its size, or -1.
long ReadMusicFile(const char* fileName, std::uint8_t* bytes);

enum class SynthResult { Ready, NoSynth, NoSoundFont, SongRefused };

struct OfflineSynth;

// A synth playing the song from its start; when a part cannot be made, nothing is left
// behind and the result names the part.
SynthResult OpenOfflineSynth(const std::uint8_t* song, long size, OfflineSynth*& synth);
// The next `frames` stereo sample frames, interleaved, at SoundtrackSampleRate.
void RenderOfflineSynth(OfflineSynth& synth, std::int16_t* stereo, int frames);
void CloseOfflineSynth(OfflineSynth* synth);
