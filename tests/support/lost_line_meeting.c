/* Preloaded into the demo: the line that tells of a lost display is held back until a second
   finder of the loss (another thread) comes to write it as well, for a second at most; the
   second is written first, and its finder then waits for the first to end the process. Two
   finders that meet this way show as two lines: a rare race made certain. */
#include <stdatomic.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static atomic_int Arrived, SecondWritten;

ssize_t write(int fd, const void* buffer, size_t size) {
  static const char lost[] = "64K Demo: the display was lost";
  if (size >= sizeof lost - 1 && memcmp(buffer, lost, sizeof lost - 1) == 0) {
    const struct timespec step = {0, 10 * 1000 * 1000};
    if (atomic_fetch_add(&Arrived, 1) == 0) {
      for (int i = 0; i < 100 && atomic_load(&SecondWritten) == 0; ++i) nanosleep(&step, NULL);
    } else {
      syscall(SYS_write, fd, buffer, size);
      atomic_store(&SecondWritten, 1);
      /* The first one ends the process. */
      for (;;) nanosleep(&step, NULL);
    }
  }
  return syscall(SYS_write, fd, buffer, size);
}
