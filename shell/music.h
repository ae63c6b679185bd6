// The soundtrack: music.mid played once, from the start of the demo clock to the end of the run.
#pragma once

void StartMusic();
void StopMusic();
