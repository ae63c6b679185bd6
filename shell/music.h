// The soundtrack: music.mid played once through the sequencer device.
#pragma once

#include <cstdint>

extern std::uint16_t MusicDevice;

void StartMusic();
void StopMusic();
