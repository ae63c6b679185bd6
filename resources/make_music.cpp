// Writes music.mid, the demo's soundtrack: 34 bars in A minor at 120 beats per minute, so
// that every scene change of the 68-second timeline falls on a bar line (one bar = 2 s).
// Usage: make_music [output path]   (default: music.mid). The output is always the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int TicksPerBeat = 480;
constexpr int Step = TicksPerBeat / 4;  // a sixteenth note, 125 ms
constexpr int StepsPerBar = 16;
constexpr int Bar = Step * StepsPerBar;
constexpr int BarCount = 34;
constexpr int MicrosecondsPerBeat = 500000;  // 120 beats per minute
// The last notes stop here, leaving a second of release before the demo ends at 68 s.
constexpr int LastNoteTick = 33 * Bar + 8 * Step;

// ---- The song ------------------------------------------------------------------------------

// Chords: the bass root, the pad voicing and four tones for the arpeggio, as MIDI notes.
struct Chord {
  int root;
  int pad[3];
  int arp[4];
};

const std::map<std::string, Chord> Chords = {
    {"Am", {45, {57, 60, 64}, {69, 72, 76, 81}}}, {"F", {41, {57, 60, 65}, {65, 69, 72, 77}}},
    {"C", {36, {55, 60, 64}, {67, 72, 76, 79}}},  {"G", {43, {55, 59, 62}, {67, 71, 74, 79}}},
    {"E", {40, {56, 59, 64}, {68, 71, 76, 80}}},  {"Dm", {38, {57, 62, 65}, {62, 65, 69, 74}}},
};

// Drum patterns: one row of sixteen steps per drum, a digit is a hit of that strength
// (1 soft .. 9 hard), a dot is no hit.
enum Drum {
  Kick = 36,
  Snare = 38,
  Clap = 39,
  ClosedHat = 42,
  PedalHat = 44,
  OpenHat = 46,
  LowTom = 45,
  MidTom = 47,
  HighTom = 50,
  Crash = 49,
  Ride = 51,
};

struct DrumRow {
  Drum drum;
  const char* hits;
};

const std::map<std::string, std::vector<DrumRow>> DrumPatterns = {
    {"hush", {{ClosedHat, "..2...2...2...2."}}},
    {"rise",
     {{Kick, "4.......4......."}, {ClosedHat, "1.2.2.3.3.4.4.5."}, {Snare, "..........334567"}}},
    {"groove",
     {{Kick, "8...8...8...8..."}, {Snare, "....8.......8..."}, {ClosedHat, "3.6.3.6.3.6.3.6."}}},
    {"groove-fill",
     {{Kick, "8...8...8...8..."},
      {Snare, "....8.......6.7."},
      {ClosedHat, "3.6.3.6.3.6....."},
      {HighTom, ".............7.."},
      {MidTom, "..............7."},
      {LowTom, "...............8"}}},
    {"groove-roll",
     {{Kick, "8...8...8...8..."},
      {Snare, "....8...5.6.7788"},
      {ClosedHat, "3.6.3.6........."},
      {HighTom, "........6......."},
      {MidTom, "..........7....."},
      {LowTom, "............8..."}}},
    {"drive",
     {{Kick, "9...9...9...9..7"},
      {Snare, "....9.......9..."},
      {Clap, "....6.......6..."},
      {ClosedHat, "4.5.4.5.4.5.4.5."},
      {OpenHat, "..6...6...6...6."}}},
    {"drive-fill",
     {{Kick, "9...9...9...9..."},
      {Snare, "....9...56675789"},
      {ClosedHat, "4.5.4.5........."},
      {OpenHat, "..6...6........."}}},
    {"build", {{Kick, "9...9...9...9..."}, {Snare, "6.6.7.7.7.8.8.8."}}},
    {"build-roll", {{Kick, "9...9...9.9.9999"}, {Snare, "5566677788889999"}}},
    {"halftime",
     {{Kick, "7.........5....."},
      {Snare, "........6......."},
      {Ride, "4.3.4.3.4.3.4.3."},
      {PedalHat, "..3...3...3...3."}}},
    {"halftime-fill",
     {{Kick, "7.........5....."},
      {Snare, "........6...5.5."},
      {Ride, "4.3.4.3.4.3....."},
      {HighTom, "............5..."},
      {MidTom, "..............5."},
      {LowTom, "...............6"}}},
    {"fade", {{Ride, "3.2.3.2.3.2.3.2."}}},
};

// Bass patterns over sixteen steps: R the root, O its octave, 5 the fifth, - holds the
// note before, a dot is a rest.
const std::map<std::string, const char*> BassPatterns = {
    {"pulse", "R-ROR-ROR-RO5-O-"},
    {"drive", "R-RO-RR-R-RO-5O-"},
    {"walk", "R-----R-5---O---"},
    {"long", "R---------------"},
};

// Melodic phrases of one bar: note names with their length in steps, r for a rest.
const std::map<std::string, const char*> Phrases = {
    // The motif and its answer, heard first under the blob.
    {"motif-a", "A4:2 C5:2 E5:3 D5:1 C5:2 E5:2 A5:4"},
    {"motif-f", "G5:3 F5:1 E5:2 C5:2 D5:6 C5:2"},
    {"answer-c", "G5:2 E5:2 C5:2 E5:2 G5:3 A5:1 G5:4"},
    {"answer-g", "D5:4 B4:2 D5:2 G5:6 r:2"},
    {"lift-g", "D5:2 G5:2 B5:2 D6:2 B5:4 G5:4"},
    {"climb-e", "B4:2 E5:2 G#5:2 B5:2 E6:4 D6:2 B5:2"},
    // Under the cubes the motif's shape climbs through F, G and A minor.
    {"shape-f", "C5:2 F5:2 A5:3 G5:1 F5:2 A5:2 C6:4"},
    {"shape-g", "D5:2 G5:2 B5:3 A5:1 G5:2 B5:2 D6:4"},
    {"shape-a", "E5:2 A5:2 C6:3 B5:1 A5:2 C6:2 E6:4"},
    {"peak-a", "D6:3 C6:1 B5:2 A5:2 B5:2 C6:2 A5:4"},
    {"fall-c", "E6:2 D6:2 C6:2 G5:2 A5:3 B5:1 C6:4"},
    {"turn-e", "B5:2 G#5:2 E5:2 G#5:2 B5:4 D6:4"},
    {"build-d", "D5:2 F5:2 A5:2 D6:2 A5:2 F5:2 A5:2 D6:2"},
    {"build-e",
     "E5:1 G#5:1 B5:1 E6:1 E5:1 G#5:1 B5:1 E6:1 E5:1 G#5:1 B5:1 E6:1 E5:1 G#5:1 "
     "B5:1 E6:1"},
    // The breath and the credits: the motif again, slower in feeling, on the vibraphone.
    {"breath", "A5:4 E5:4 C5:4 A4:4"},
    {"home-g", "G5:2 D5:2 B4:2 D5:2 G5:3 A5:1 G5:4"},
    {"home-a", "E5:4 C5:2 E5:2 A4:8"},
    {"open-g", "D5:4 B4:4 G4:8"},
    {"last-f", "A5:4 G5:4 F5:4 E5:4"},
    {"last-g", "D5:4 B4:4 D5:4 G5:4"},
    {"last-a", "E5:8 C5:8"},
    {"end-a", "A4:16"},
};

// One row per bar: the chord, the drums, the bass, the lead and the vibraphone, whether the
// arpeggio plays, whether a crash opens the bar, and the loudness in percent.
struct SongBar {
  const char* chord;
  const char* drums;
  const char* bass;
  const char* lead;
  const char* bells;
  bool arp;
  bool crash;
  int level;
};

const SongBar Song[BarCount] = {
    // 0-4 s, the tunnel: pad and hi-hat, a snare run into the blob.
    {"Am", "hush", "", "", "", false, false, 60},
    {"Am", "rise", "", "", "", false, false, 70},
    // 4-22 s, the blob: beat, bass and the motif.
    {"Am", "groove", "pulse", "motif-a", "", false, true, 82},
    {"F", "groove", "pulse", "motif-f", "", false, false, 82},
    {"C", "groove", "pulse", "answer-c", "", false, false, 84},
    {"G", "groove-fill", "pulse", "answer-g", "", false, false, 84},
    {"Am", "groove", "pulse", "motif-a", "", false, true, 88},
    {"F", "groove", "pulse", "motif-f", "", false, false, 88},
    {"C", "groove", "pulse", "answer-c", "", false, false, 90},
    {"G", "groove", "pulse", "lift-g", "", false, false, 90},
    {"E", "groove-roll", "pulse", "climb-e", "", false, false, 92},
    // 22-42 s, the cubes: the full beat, the arpeggio, the motif climbing.
    {"F", "drive", "drive", "shape-f", "", true, true, 100},
    {"G", "drive", "drive", "shape-g", "", true, false, 100},
    {"Am", "drive", "drive", "shape-a", "", true, false, 100},
    {"Am", "drive-fill", "drive", "peak-a", "", true, false, 100},
    {"F", "drive", "drive", "shape-f", "", true, true, 100},
    {"G", "drive", "drive", "shape-g", "", true, false, 100},
    {"C", "drive", "drive", "fall-c", "", true, false, 100},
    {"E", "drive-fill", "drive", "turn-e", "", true, false, 100},
    {"Dm", "build", "pulse", "build-d", "", true, false, 96},
    {"E", "build-roll", "pulse", "build-e", "", true, false, 100},
    // 42-44 s, a breath: only the pad and the vibraphone.
    {"Am", "", "", "", "breath", false, false, 70},
    // 44-68 s, the credits: half-time beat, walking bass, the motif on the vibraphone.
    {"F", "halftime", "walk", "", "motif-a", false, true, 78},
    {"C", "halftime", "walk", "", "motif-f", false, false, 76},
    {"G", "halftime", "walk", "", "home-g", false, false, 76},
    {"Am", "halftime", "walk", "", "home-a", false, false, 76},
    {"F", "halftime", "walk", "", "motif-a", false, false, 72},
    {"C", "halftime", "walk", "", "motif-f", false, false, 72},
    {"G", "halftime", "walk", "", "home-g", false, false, 70},
    {"G", "halftime-fill", "walk", "", "open-g", false, false, 70},
    {"F", "fade", "long", "", "last-f", false, true, 64},
    {"G", "fade", "long", "", "last-g", false, false, 60},
    {"Am", "", "long", "", "last-a", false, false, 58},
    {"Am", "", "long", "", "end-a", false, false, 55},
};

// The instruments: General MIDI programs (numbered from 0), channel volume, pan, reverb
// and chorus sends.
struct Part {
  const char* name;
  int channel;
  int program;
  int volume, pan, reverb, chorus;
};

const Part Lead = {"Lead", 0, 81, 92, 64, 45, 20};      // sawtooth lead
const Part Bass = {"Bass", 1, 38, 108, 64, 10, 0};      // synth bass 1
const Part Pad = {"Pad", 2, 89, 84, 64, 90, 60};        // warm pad
const Part Arp = {"Arpeggio", 3, 80, 100, 88, 50, 10};  // square lead, short notes
const Part Bells = {"Vibraphone", 4, 11, 104, 44, 80, 0};
const Part Drums = {"Drums", 9, 0, 112, 64, 35, 0};

// ---- Writing the events ----------------------------------------------------------------------

struct Event {
  int tick;
  int order;  // at the same tick: note-offs, then controls, then note-ons
  std::vector<std::uint8_t> bytes;
};

struct Track {
  std::string name;
  int channel = 0;
  std::vector<Event> events;

  void Add(int tick, int order, std::vector<std::uint8_t> bytes) {
    events.push_back({tick, order, std::move(bytes)});
  }
  void Control(int tick, int controller, int value) {
    Add(tick, 1, {std::uint8_t(0xB0 | channel), std::uint8_t(controller), std::uint8_t(value)});
  }
  void Note(int tick, int length, int note, int velocity) {
    if (tick >= LastNoteTick) return;
    length = std::min(length, LastNoteTick - tick);
    velocity = std::clamp(velocity, 1, 127);
    Add(tick, 2, {std::uint8_t(0x90 | channel), std::uint8_t(note), std::uint8_t(velocity)});
    Add(tick + length, 0, {std::uint8_t(0x80 | channel), std::uint8_t(note), 0});
  }
};

int Scaled(int velocity, int level) { return velocity * level / 100; }

// "G#5" -> 80 (C4 is 60).
int NoteNumber(const std::string& name) {
  static const std::map<char, int> Letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
  int note = Letters.at(name[0]);
  std::size_t at = 1;
  if (name[at] == '#') note += 1, ++at;
  if (name[at] == 'b') note -= 1, ++at;
  return note + 12 * (std::atoi(name.c_str() + at) + 1);
}

void SetUp(Track& track, const Part& part) {
  track.name = part.name;
  track.channel = part.channel;
  track.Add(0, 1, {std::uint8_t(0xC0 | part.channel), std::uint8_t(part.program)});
  track.Control(0, 7, part.volume);
  track.Control(0, 10, part.pan);
  track.Control(0, 91, part.reverb);
  track.Control(0, 93, part.chorus);
  track.Control(0, 11, 110);
}

// The expression controller moves from one value to another in eighth-note steps.
void Swell(Track& track, int from, int to, int fromValue, int toValue) {
  const int stepTicks = Step * 2;
  for (int tick = from; tick <= to; tick += stepTicks) {
    const int value = fromValue + (toValue - fromValue) * (tick - from) / (to - from);
    track.Control(tick, 11, value);
  }
}

void PlayPhrase(Track& track, int barTick, const char* phrase, int velocity, int level,
                bool rising) {
  std::istringstream tokens(Phrases.at(phrase));
  std::string token;
  int step = 0;
  while (tokens >> token) {
    const std::size_t colon = token.find(':');
    const int length = std::stoi(token.substr(colon + 1));
    const std::string name = token.substr(0, colon);
    if (name != "r") {
      // Notes on the beat a little stronger; a rising bar swells from soft to full.
      int v = velocity + (step % 4 == 0 ? 8 : 0);
      if (rising) v = v * (60 + 40 * step / StepsPerBar) / 100;
      track.Note(barTick + step * Step, length * Step - 12, NoteNumber(name), Scaled(v, level));
    }
    step += length;
  }
  if (step != StepsPerBar) {
    std::fprintf(stderr, "phrase %s has %d steps\n", phrase, step);
    std::exit(1);
  }
}

void PlayBass(Track& track, int barTick, const Chord& chord, const char* pattern, int level) {
  const std::string steps = BassPatterns.at(pattern);
  for (int step = 0; step < StepsPerBar; ++step) {
    const char c = steps[step];
    if (c == '-' || c == '.') continue;
    int length = 1;
    while (step + length < StepsPerBar && steps[step + length] == '-') ++length;
    const int note = chord.root + (c == 'O' ? 12 : c == '5' ? 7 : 0);
    const int velocity = (step % 4 == 0 ? 100 : 84);
    track.Note(barTick + step * Step, length * Step - 20, note, Scaled(velocity, level));
  }
}

void PlayDrums(Track& track, int barTick, const char* pattern, bool crash, int level) {
  if (crash) track.Note(barTick, Step, Crash, Scaled(110, level));
  if (*pattern == 0) return;
  for (const DrumRow& row : DrumPatterns.at(pattern))
    for (int step = 0; step < StepsPerBar; ++step)
      if (row.hits[step] >= '1' && row.hits[step] <= '9')
        track.Note(barTick + step * Step, Step / 2, row.drum,
                   Scaled(13 * (row.hits[step] - '0') + 8, level));
}

void PlayArpeggio(Track& track, int barTick, const Chord& chord, int level) {
  static const char* const Order = "0123210123210123";
  for (int step = 0; step < StepsPerBar; ++step)
    track.Note(barTick + step * Step, Step - 30, chord.arp[Order[step] - '0'],
               Scaled(step % 4 == 0 ? 84 : 64, level));
}

// The pad holds each chord for as long as it lasts, tied across bars.
void PlayPad(Track& track) {
  int start = 0;
  for (int bar = 1; bar <= BarCount; ++bar) {
    if (bar < BarCount && std::string(Song[bar].chord) == Song[start].chord) continue;
    const Chord& chord = Chords.at(Song[start].chord);
    for (int note : chord.pad)
      track.Note(start * Bar, (bar - start) * Bar, note, Scaled(80, Song[start].level));
    start = bar;
  }
}

void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(value >> (8 * i)));
}

void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

std::vector<std::uint8_t> TrackChunk(Track track, int endTick) {
  std::stable_sort(track.events.begin(), track.events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<std::uint8_t> body;
  PutVariable(body, 0);
  body.insert(body.end(), {0xFF, 0x03, std::uint8_t(track.name.size())});
  body.insert(body.end(), track.name.begin(), track.name.end());
  int now = 0;
  for (const Event& event : track.events) {
    PutVariable(body, std::uint32_t(event.tick - now));
    body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    now = event.tick;
  }
  PutVariable(body, std::uint32_t(std::max(0, endTick - now)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
  PutNumber(chunk, std::uint32_t(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "music.mid";

  Track tempo, lead, bass, pad, arp, bells, drums;
  tempo.name = "64K Demo";
  tempo.Add(0, 1,
            {0xFF, 0x51, 0x03, MicrosecondsPerBeat >> 16, (MicrosecondsPerBeat >> 8) & 0xFF,
             MicrosecondsPerBeat & 0xFF});
  tempo.Add(0, 1, {0xFF, 0x58, 0x04, 4, 2, 24, 8});  // 4/4
  tempo.Add(0, 1, {0xFF, 0x59, 0x02, 0, 1});         // A minor
  SetUp(lead, Lead);
  SetUp(bass, Bass);
  SetUp(pad, Pad);
  SetUp(arp, Arp);
  SetUp(bells, Bells);
  SetUp(drums, Drums);

  for (int bar = 0; bar < BarCount; ++bar) {
    const SongBar& row = Song[bar];
    const Chord& chord = Chords.at(row.chord);
    const int tick = bar * Bar;
    PlayDrums(drums, tick, row.drums, row.crash, row.level);
    if (*row.bass) PlayBass(bass, tick, chord, row.bass, row.level);
    const bool rising = std::string(row.drums) == "build-roll";
    if (*row.lead) PlayPhrase(lead, tick, row.lead, 96, row.level, rising);
    if (*row.bells) PlayPhrase(bells, tick, row.bells, 92, row.level, false);
    if (row.arp) PlayArpeggio(arp, tick, chord, row.level);
  }
  PlayPad(pad);

  // The pad fades in under the tunnel, and everything fades out under the last credits.
  Swell(pad, 0, 2 * Bar, 64, 110);
  for (Track* track : {&lead, &bass, &pad, &arp, &bells, &drums})
    Swell(*track, 30 * Bar, LastNoteTick, 110, 40);

  const int endTick = BarCount * Bar;
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  const std::vector<Track*> tracks = {&tempo, &lead, &bass, &pad, &arp, &bells, &drums};
  PutNumber(file, std::uint32_t(tracks.size()), 2);
  PutNumber(file, TicksPerBeat, 2);
  for (Track* track : tracks) {
    const std::vector<std::uint8_t> chunk = TrackChunk(*track, endTick);
    file.insert(file.end(), chunk.begin(), chunk.end());
  }

  FILE* out = std::fopen(path, "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "make_music: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
