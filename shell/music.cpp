// Starts and stops the soundtrack through the sequencer device; every failure is silent.
#include "shell/music.h"

#include "shell/platform.h"

std::uint16_t MusicDevice;

void StartMusic() {}

void StopMusic() {}
