// Starts and stops the soundtrack; every failure is silent and the run goes on without it.
#include "shell/music.h"

#include "platform/platform.h"

// Plays "music.mid" once from its beginning without waiting; a file that opens but will not
// play is closed again.
void StartMusic() {
  if (!OpenSoundtrack("music.mid")) return;
  if (!PlaySoundtrack()) CloseSoundtrack();
}

// Closes whatever is open, which stops the music if it still plays.
void StopMusic() { CloseSoundtrack(); }
