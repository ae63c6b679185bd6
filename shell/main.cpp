// Process entry: reads the command line, fixes the floating-point control for the run and
// starts the demo.
#if defined(_WIN32)
#include <cstdint>
#else
#include <fpu_control.h>
#include <malloc.h>
#endif

#include "shell/command_line.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
  // All exceptions masked, round to nearest, 64-bit mantissa for every long double.
#if defined(_WIN32)
  // Windows starts programs with a 53-bit mantissa, and its C runtime cannot change that on
  // x86-64: the control word is loaded directly.
  const std::uint16_t control = 0x037F;
  asm volatile("fldcw %0" : : "m"(control));
#else
  fpu_control_t control = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                          _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
  _FPU_SETCW(control);
  // The GL allocates and frees its buffers anew every frame; the heap is kept across frames
  // instead of being handed back to the system and asked for again each time.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
  // A bad command line is refused before anything opens.
  DemoScreen screen;
  const int exitCode = ReadCommandLine(argc, argv, screen);
  if (exitCode >= 0) return exitCode;
  // A window that could not be opened has already been reported; it is still a failure.
  return RunDemo(screen) == 0 ? 1 : 0;
}
