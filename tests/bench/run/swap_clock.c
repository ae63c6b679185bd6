/* Preloaded into a whole run by scripts/bench.sh: stamps every buffer swap, the window's
   showing, the SoundFont load and the first frame that is not all black, on the monotonic
   clock, and writes the stamps to $BENCH_STAMPS when the process ends. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;

enum { MostSwaps = 1 << 20 };

static long long Swaps[MostSwaps];
static long SwapCount;
static long long ShownAt, SoundFontFrom, SoundFontTo, NonBlackAt;
static int Width, Height;
static unsigned char* Pixels;

static long long Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void* Next(const char* name) {
  void* real = dlsym(RTLD_NEXT, name);
  if (real == NULL) {
    fprintf(stderr, "swap_clock: no %s to wrap\n", name);
    abort();
  }
  return real;
}

/* Whether the back buffer, about to be shown, holds any pixel that is not black. */
static int BackBufferLit(void) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = viewport[0] + viewport[2], h = viewport[1] + viewport[3];
  if (w <= 0 || h <= 0) return 0;
  if (w != Width || h != Height) {
    free(Pixels);
    Pixels = malloc((size_t)w * (size_t)h * 4);
    Width = w;
    Height = h;
  }
  if (Pixels == NULL) return 0;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, Pixels);
  for (long k = 0; k < (long)w * h; ++k) {
    const unsigned char* p = Pixels + 4 * k;
    if ((p[0] | p[1] | p[2]) != 0) return 1;
  }
  return 0;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*);
  if (real == NULL) real = (void (*)(SDL_Window*))Next("SDL_GL_SwapWindow");
  const int lit = NonBlackAt == 0 && BackBufferLit();
  real(window);
  const long long now = Now();
  if (lit) NonBlackAt = now;
  if (SwapCount < MostSwaps) Swaps[SwapCount++] = now;
}

void SDL_ShowWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*);
  if (real == NULL) real = (void (*)(SDL_Window*))Next("SDL_ShowWindow");
  real(window);
  if (ShownAt == 0) ShownAt = Now();
}

int fluid_synth_sfload(void* synth, const char* file, int reset) {
  static int (*real)(void*, const char*, int);
  if (real == NULL) real = (int (*)(void*, const char*, int))Next("fluid_synth_sfload");
  const long long from = Now();
  const int id = real(synth, file, reset);
  if (SoundFontFrom == 0) {
    SoundFontFrom = from;
    SoundFontTo = Now();
  }
  return id;
}

__attribute__((destructor)) static void WriteStamps(void) {
  const char* path = getenv("BENCH_STAMPS");
  if (path == NULL) return;
  FILE* out = fopen(path, "w");
  if (out == NULL) return;
  const char* exec = getenv("BENCH_EXEC_NS");
  fprintf(out, "exec %s\n", exec != NULL ? exec : "0");
  fprintf(out, "shown %lld\nsoundfont %lld %lld\nnonblack %lld\n", ShownAt, SoundFontFrom,
          SoundFontTo, NonBlackAt);
  for (long k = 0; k < SwapCount; ++k) fprintf(out, "swap %lld\n", Swaps[k]);
  fclose(out);
}
