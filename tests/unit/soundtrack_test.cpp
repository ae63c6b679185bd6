// The real soundtrack on SDL's disk audio driver: the shipped tune sounds, bad files leave
// the demo silent without a word, and only an open soundtrack plays.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/fluidsynth/soundtrack_synth.h"

namespace {

namespace fs = std::filesystem;

constexpr int BytesPerSecond = 44100 * 2 * 2;  // 16-bit stereo at 44.1 kHz

const fs::path ShippedTune = fs::path(__FILE__).parent_path() / "../../resources/music.mid";

std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<char> RandomBytes(std::size_t count, const char* prefix) {
  std::mt19937 random(7);
  std::vector<char> bytes(count);
  for (char& b : bytes) b = static_cast<char>(random());
  for (std::size_t i = 0; prefix[i] != 0; ++i) bytes[i] = prefix[i];
  return bytes;
}

// The disk driver announces itself on SDL's log, which goes to standard error; that notice
// belongs to the test set-up, and only it is held back.
void LogAllButTheDiskNotice(void*, int category, SDL_LogPriority priority, const char* message) {
  if (std::strstr(message, "disk i/o audio driver") != nullptr ||
      std::strstr(message, "Writing to file [") != nullptr)
    return;
  std::fprintf(stderr, "SDL log %d/%d: %s\n", category, int(priority), message);
}

// A fresh directory that the test works in, with the disk driver writing into it. The
// driver is told not to pace itself, so seconds of music take a fraction of that to render.
class Soundtrack : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/music_device_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    audio = dir / "audio.raw";
    oldDir = fs::current_path();
    fs::current_path(dir);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    SDL_LogSetOutputFunction(LogAllButTheDiskNotice, nullptr);
  }
  void TearDown() override {
    fs::current_path(oldDir);
    fs::remove_all(dir);
  }

  // Waits until the device has written `bytes` of sound after its leading silence (written
  // while it was still paused), and returns those samples. Gives up after a minute, which
  // only a hung device takes.
  std::vector<std::int16_t> AudioAfterSilence(std::size_t bytes) {
    for (int attempt = 0; attempt < 3000; ++attempt) {
      const std::vector<char> raw = ReadAll(audio);
      std::vector<std::int16_t> samples(raw.size() / 2);
      if (!samples.empty()) std::memcpy(samples.data(), raw.data(), samples.size() * 2);
      std::size_t first = 0;
      while (first < samples.size() && samples[first] == 0) ++first;
      first &= ~std::size_t{1};  // a whole stereo frame
      if (first < samples.size() && (samples.size() - first) * 2 >= bytes)
        return std::vector<std::int16_t>(samples.begin() + long(first),
                                         samples.begin() + long(first + bytes / 2));
      SDL_Delay(20);
    }
    ADD_FAILURE() << "the device wrote no sound";
    return {};
  }

  fs::path dir, audio, oldDir;
};

double Rms(const std::vector<std::int16_t>& samples, double fromSeconds, double toSeconds) {
  const std::size_t from = std::size_t(fromSeconds * 44100) * 2;
  const std::size_t to = std::min(samples.size(), std::size_t(toSeconds * 44100) * 2);
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(to - from)) / 32768.0;
}

TEST_F(Soundtrack, ShippedTuneSoundsQuietlyThenDrivesWithoutClipping) {
  fs::copy_file(ShippedTune, dir / "music.mid");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(OpenSoundtrack("music.mid"));
  ASSERT_TRUE(PlaySoundtrack());
  const std::vector<std::int16_t> sound = AudioAfterSilence(6 * BytesPerSecond);
  CloseSoundtrack();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(sound.empty());

  int peak = 0;
  int clipped = 0;
  for (std::int16_t s : sound) {
    peak = std::max(peak, std::abs(int{s}));
    if (s == 32767 || s == -32768) ++clipped;
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_LT(peak, 32000);
  EXPECT_GT(peak, 3000);  // well above the dither of silence

  // The tunnel (0-4 s) is quiet, the blob (from 4 s) drives: heard at those times only if
  // the player keeps to the samples pulled rather than to the wall clock.
  const double tunnel = Rms(sound, 0, 4);
  const double blob = Rms(sound, 4, 6);
  EXPECT_GT(tunnel, 0.002);  // -54 dBFS: quiet, not silent
  EXPECT_GT(blob, 0.02);
  EXPECT_GT(blob, 2.5 * tunnel);
}

TEST_F(Soundtrack, BadFilesFailOrPlayHarmlesslyAndSilently) {
  enum Outcome { Fails, Plays, Either };
  const std::vector<char> tune = ReadAll(ShippedTune);
  ASSERT_FALSE(tune.empty());
  // A header that promises a track of 2 GiB, followed by a few real events.
  const std::vector<char> absurd = {
      'M',        'T',        'h', 'd',        0,   0,   0,    6,          0,    0,
      0,          1,          1,   (char)0xE0, 'M', 'T', 'r',  'k',        0x7F, (char)0xFF,
      (char)0xFF, (char)0xFF, 0,   (char)0x90, 60,  100, 0x60, (char)0x80, 60,   0};
  // One track named, then chunks of no known kind: the player once spun for ever on it.
  static const char tracklessBytes[] =
      "MThd\0\0\0\6\0\0\0\1\0\0"
      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
      "\xFF\xFF\xFF\xF8\0\0\0\0\0\0+\0\0\0\0\0`";
  const std::vector<char> trackless(tracklessBytes, tracklessBytes + sizeof tracklessBytes - 1);
  // The same chunks of no known kind, then the track: the player spun on this one too.
  const std::string betweenText = std::string(tracklessBytes, 38) + std::string("MTrk\0\0\0\0", 8);
  const std::vector<char> between(betweenText.begin(), betweenText.end());
  struct Case {
    const char* name;
    Outcome outcome;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"missing", Fails, [](const fs::path&) {}},
      {"empty", Fails, [](const fs::path& p) { WriteAll(p, {}); }},
      {"a directory", Fails, [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", Fails, [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", Fails, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"50 MB of random bytes", Fails,
       [](const fs::path& p) { WriteAll(p, RandomBytes(50 << 20, "MThd")); }},
      {"one byte over 1 MiB", Fails,
       [](const fs::path& p) { WriteAll(p, RandomBytes((1 << 20) + 1, "MThd")); }},
      {"not a MIDI file", Fails, [](const fs::path& p) { WriteAll(p, RandomBytes(4096, "RIFF")); }},
      {"a link to the tune", Plays, [](const fs::path& p) { fs::create_symlink(ShippedTune, p); }},
      {"1 MiB of random bytes after the header", Either,
       [](const fs::path& p) { WriteAll(p, RandomBytes(1 << 20, "MThd")); }},
      {"an absurd track length", Either, [&](const fs::path& p) { WriteAll(p, absurd); }},
      {"a header whose one track is not there", Fails,
       [&](const fs::path& p) { WriteAll(p, trackless); }},
      {"chunks of other kinds before the track", Fails,
       [&](const fs::path& p) { WriteAll(p, between); }},
      {"the tune cut in half", Either,
       [&](const fs::path& p) {
         WriteAll(p, std::vector<char>(tune.begin(), tune.begin() + long(tune.size() / 2)));
       }},
      {"only the header's name", Either,
       [](const fs::path& p) {
         WriteAll(p, {'M', 'T', 'h', 'd'});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "music.mid";
    fs::remove_all(file);
    fs::remove(audio);
    c.make(file);
    testing::internal::CaptureStderr();
    const bool opened = OpenSoundtrack("music.mid");
    // Let the player take in the file and play a little of whatever it found.
    if (opened && PlaySoundtrack()) AudioAfterSilence(BytesPerSecond / 4);
    CloseSoundtrack();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    if (c.outcome == Fails) {
      EXPECT_FALSE(opened);
    } else if (c.outcome == Plays) {
      EXPECT_TRUE(opened);
    }
  }
}

TEST_F(Soundtrack, NoSoundDeviceMeansSilenceWithoutAWord) {
  // ALSA, asked for a device that does not exist, would complain on standard error.
  fs::copy_file(ShippedTune, dir / "music.mid");
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "no_such_sound_device", 1);
  testing::internal::CaptureStderr();
  const bool opened = OpenSoundtrack("music.mid");
  CloseSoundtrack();
  unsetenv("AUDIODEV");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(opened);
}

TEST_F(Soundtrack, PlaysOnlyWhatIsOpenOneSoundtrackAtATime) {
  testing::internal::CaptureStderr();
  const std::string tune = ShippedTune.string();
  CloseSoundtrack();  // nothing open: nothing happens
  EXPECT_FALSE(PlaySoundtrack());
  ASSERT_TRUE(OpenSoundtrack(tune.c_str()));
  EXPECT_FALSE(OpenSoundtrack(tune.c_str()));
  EXPECT_TRUE(PlaySoundtrack());
  CloseSoundtrack();
  EXPECT_FALSE(PlaySoundtrack());
  CloseSoundtrack();
  EXPECT_TRUE(OpenSoundtrack(tune.c_str())) << "a closed soundtrack makes room for the next";
  CloseSoundtrack();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The synth made ahead while the window opens is the one the soundtrack then plays on, and
// the tune sounds sample for sample as on a synth made at the open; a preload that nothing
// takes is dropped, and the next soundtrack makes its own.
TEST_F(Soundtrack, APreloadedSynthSoundsTheSameAndOneNotTakenIsDropped) {
  fs::copy_file(ShippedTune, dir / "music.mid");
  testing::internal::CaptureStderr();
  auto firstSeconds = [&](bool preload) {
    fs::remove(audio);
    if (preload) PreloadSoundtrack();
    EXPECT_TRUE(OpenSoundtrack("music.mid"));
    EXPECT_TRUE(PlaySoundtrack());
    const std::vector<std::int16_t> sound = AudioAfterSilence(2 * BytesPerSecond);
    CloseSoundtrack();
    return sound;
  };
  const std::vector<std::int16_t> fresh = firstSeconds(false);
  const std::vector<std::int16_t> preloaded = firstSeconds(true);
  ASSERT_FALSE(fresh.empty());
  EXPECT_TRUE(preloaded == fresh);
  PreloadSoundtrackSynth();
  DropPreloadedSynth();
  DropPreloadedSynth();  // nothing left to drop
  EXPECT_TRUE(OpenSoundtrack("music.mid"));
  CloseSoundtrack();
  // Through the seam: a song that will not open leaves the preload to the close.
  PreloadSoundtrack();
  EXPECT_FALSE(OpenSoundtrack("missing.mid"));
  CloseSoundtrack();
  CloseSoundtrack();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
