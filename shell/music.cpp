// Starts and stops the soundtrack through the sequencer device; every failure is silent.
#include "shell/music.h"

#include "shell/platform.h"

std::uint16_t MusicDevice;

namespace {

void CloseMusicDevice() { SendMusicRequest(MusicDevice, MusicClose, 0, nullptr); }

}  // namespace

// Opens "music.mid" on the sequencer, accepts only playback through the MIDI mapper and
// starts it once from the beginning without waiting; any failed step closes the device again.
void StartMusic() {
  MusicOpenRecord open{};
  open.deviceType = "sequencer";
  open.elementName = "music.mid";
  if (SendMusicRequest(0, MusicOpen, MusicFlagOpenType | MusicFlagOpenElement, &open) != 0) return;
  MusicDevice = static_cast<std::uint16_t>(open.deviceId & 0xFFFF);

  MusicStatusRecord status{};
  status.item = MusicStatusPort;
  if (SendMusicRequest(MusicDevice, MusicStatus, MusicFlagStatusItem, &status) != 0) {
    CloseMusicDevice();
    return;
  }
  if ((status.answer & 0xFFFF) != MidiMapperPort) {
    CloseMusicDevice();
    return;
  }

  MusicPlayRecord play{};
  if (SendMusicRequest(MusicDevice, MusicPlay, MusicFlagNotify, &play) != 0) CloseMusicDevice();
}

// Closes whatever MusicDevice holds, which stops the music if it still plays.
void StopMusic() { CloseMusicDevice(); }
