// The Win32 backend's soundtrack: the MIDI file played by the MCI sequencer device, through
// the MIDI mapper only.
#include "platform/platform.h"
#include "platform/win32/window.h"

#include <mmsystem.h>

namespace {

void CloseMusicDevice() { mciSendCommandA(Port.musicDevice, MCI_CLOSE, 0, 0); }

}  // namespace

// The sequencer loads what it needs when it opens.
void PreloadSoundtrack() {}

// The file is named bare and found in the current directory by the multimedia system.
bool OpenSoundtrack(const char* fileName) {
  MCI_OPEN_PARMSA open{};
  open.lpstrDeviceType = "sequencer";
  open.lpstrElementName = fileName;
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                      reinterpret_cast<DWORD_PTR>(&open)) != 0)
    return false;
  Port.musicDevice = LOWORD(open.wDeviceID);
  MCI_STATUS_PARMS status{};
  status.dwItem = MCI_SEQ_STATUS_PORT;
  if (mciSendCommandA(Port.musicDevice, MCI_STATUS, MCI_STATUS_ITEM,
                      reinterpret_cast<DWORD_PTR>(&status)) != 0 ||
      LOWORD(status.dwReturn) != LOWORD(MIDI_MAPPER)) {
    CloseMusicDevice();
    return false;
  }
  return true;
}

// Once from the beginning, without waiting; the completion notice goes to no window.
bool PlaySoundtrack() {
  MCI_PLAY_PARMS play{};
  return mciSendCommandA(Port.musicDevice, MCI_PLAY, MCI_NOTIFY,
                         reinterpret_cast<DWORD_PTR>(&play)) == 0;
}

// Whatever the device id holds; a device that is not open only answers with an error.
void CloseSoundtrack() { CloseMusicDevice(); }
