// The shipped soundtrack is a well-formed Standard MIDI File as long as the demo's timeline.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a full parse of a Standard MIDI File finds; `error` is empty for a valid file.
struct MidiSummary {
  std::string error;
  int format = -1;
  int trackCount = 0;
  int ticksPerBeat = 0;
  long lastTick = 0;  // the latest end of track
  double seconds = 0;
  int notes = 0;
  int unendedNotes = 0;
  int tempoOutsideFirstTrack = 0;
};

MidiSummary Parse(const Bytes& file) {
  MidiSummary s;
  std::size_t at = 0;
  auto fail = [&](const std::string& why) {
    s.error = why + " at byte " + std::to_string(at);
    return s;
  };
  auto has = [&](std::size_t n) { return at + n <= file.size(); };
  auto number = [&](int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | file[at++];
    return v;
  };

  if (!has(14) || std::string(file.begin(), file.begin() + 4) != "MThd") return fail("no MThd");
  at = 4;
  if (number(4) != 6) return fail("header length");
  s.format = static_cast<int>(number(2));
  s.trackCount = static_cast<int>(number(2));
  s.ticksPerBeat = static_cast<int>(number(2));
  if (s.format > 1) return fail("format");
  if (s.ticksPerBeat <= 0 || (s.ticksPerBeat & 0x8000) != 0) return fail("division");
  if (s.trackCount < 1 || (s.format == 0 && s.trackCount != 1)) return fail("track count");

  std::map<long, std::uint32_t> tempos = {{0, 500000}};  // the default until a tempo event
  for (int track = 0; track < s.trackCount; ++track) {
    if (!has(8) || std::string(file.begin() + at, file.begin() + at + 4) != "MTrk")
      return fail("no MTrk");
    at += 4;
    const std::uint32_t length = number(4);
    if (!has(length)) return fail("track runs past the file");
    const std::size_t end = at + length;
    long tick = 0;
    int status = 0;
    bool ended = false;
    std::map<int, int> sounding;  // channel * 128 + note -> notes on
    auto variable = [&](std::uint32_t& v) {
      v = 0;
      for (int i = 0; i < 4; ++i) {
        if (at >= end) return false;
        const std::uint8_t b = file[at++];
        v = (v << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) return true;
      }
      return false;
    };
    while (at < end && !ended) {
      std::uint32_t delta;
      if (!variable(delta)) return fail("delta time");
      tick += delta;
      if (at >= end) return fail("event missing");
      if (file[at] & 0x80) status = file[at++];
      if (status == 0) return fail("data without status");
      if (status == 0xFF) {
        if (at >= end) return fail("meta type");
        const int type = file[at++];
        std::uint32_t size;
        if (!variable(size) || at + size > end) return fail("meta length");
        if (type == 0x2F) ended = size == 0;
        if (type == 0x51) {
          if (size != 3) return fail("tempo length");
          const std::uint32_t us = (file[at] << 16) | (file[at + 1] << 8) | file[at + 2];
          if (us == 0) return fail("zero tempo");
          tempos[tick] = us;
          if (track != 0) ++s.tempoOutsideFirstTrack;
        }
        at += size;
        status = 0;  // meta and sysex events cancel the running status
      } else if (status == 0xF0 || status == 0xF7) {
        std::uint32_t size;
        if (!variable(size) || at + size > end) return fail("sysex length");
        at += size;
        status = 0;
      } else if (status >= 0xF0) {
        return fail("system message in a file");
      } else {
        const int kind = status & 0xF0;
        const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (at + dataBytes > end) return fail("channel message cut off");
        for (int i = 0; i < dataBytes; ++i)
          if (file[at + i] & 0x80) return fail("data byte");
        const int key = (status & 0x0F) * 128 + file[at];
        if (kind == 0x90 && file[at + 1] > 0) {
          ++sounding[key];
          ++s.notes;
        } else if (kind == 0x80 || kind == 0x90) {
          if (sounding[key] > 0) --sounding[key];
        }
        at += dataBytes;
      }
    }
    if (!ended || at != end) return fail("track does not end with its end-of-track event");
    for (const auto& [key, count] : sounding) s.unendedNotes += count;
    s.lastTick = std::max(s.lastTick, tick);
  }
  if (at != file.size()) return fail("bytes after the last track");

  // Seconds to the last end of track, through every tempo change on the way.
  long tick = 0;
  std::uint32_t us = 500000;
  for (const auto& [changeTick, changeUs] : tempos) {
    if (changeTick >= s.lastTick) break;
    s.seconds += double(changeTick - tick) * us / s.ticksPerBeat / 1e6;
    tick = changeTick;
    us = changeUs;
  }
  s.seconds += double(s.lastTick - tick) * us / s.ticksPerBeat / 1e6;
  return s;
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MidiFile, ParserMeasuresAHandMadeFile) {
  // Format 0, 96 ticks a beat. 0.5 s at 120 bpm (96 ticks), then 1 s per beat for two beats
  // (192 ticks): 2.5 s. One note sounds over the tempo change, one is never released.
  const Bytes file = {
      'M',  'T',  'h',  'd',  0,    0,    0,    6, 0,  0,    0,    1,  0,
      96,   'M',  'T',  'r',  'k',  0,    0,    0, 23, 0x00, 0x90, 60, 100,  // note on
      0x00, 64,   90,                            // running status: a second note on
      0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 96 ticks later: 1000000 us a beat
      0x81, 0x40, 0x80, 60,   0,                 // 192 ticks later: the first note off
      0x00, 0xFF, 0x2F, 0x00};
  const MidiSummary s = Parse(file);
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.lastTick, 288);
  EXPECT_DOUBLE_EQ(s.seconds, 2.5);
  EXPECT_EQ(s.notes, 2);
  EXPECT_EQ(s.unendedNotes, 1);

  Bytes cut = file;
  cut.resize(cut.size() - 3);
  EXPECT_NE(Parse(cut).error, "");
}

TEST(MidiFile, ShippedTuneIsValidAndAsLongAsTheTimeline) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "../../resources/music.mid";
  const Bytes file = ReadFile(path);
  ASSERT_FALSE(file.empty()) << path;
  EXPECT_LE(file.size(), 1u << 20);  // the device refuses anything larger

  const MidiSummary s = Parse(file);
  ASSERT_EQ(s.error, "");
  EXPECT_GE(s.trackCount, s.format == 1 ? 2 : 1);
  EXPECT_EQ(s.tempoOutsideFirstTrack, 0);
  EXPECT_GE(s.seconds, 60.0);
  EXPECT_LE(s.seconds, 70.0);
  EXPECT_GT(s.notes, 500);  // a beat, a bass line and a lead, not a handful of notes
  EXPECT_EQ(s.unendedNotes, 0);
}

}  // namespace
