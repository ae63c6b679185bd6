/* Stamps the moment of exec on the monotonic clock into BENCH_EXEC_NS and becomes the
   command: exec_clock PROGRAM [ARG ...]. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: exec_clock PROGRAM [ARG ...]\n");
    return 2;
  }
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char stamp[32];
  snprintf(stamp, sizeof stamp, "%lld", now.tv_sec * 1000000000LL + now.tv_nsec);
  setenv("BENCH_EXEC_NS", stamp, 1);
  execvp(argv[1], argv + 1);
  perror(argv[1]);
  return 127;
}
