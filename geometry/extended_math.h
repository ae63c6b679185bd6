// Extended-precision arithmetic shared by every routine that computes coordinates, angles
// and times. Decimal constants enter as doubles widened to Real, never as long literals.
#pragma once

#include <cmath>

// WebAssembly has no extended type: there long double is a software float many times slower,
// so the browser build computes in double.
#if defined(__EMSCRIPTEN__)
using Real = double;
#else
using Real = long double;
#endif

inline constexpr Real Pi = static_cast<Real>(3.14159265358979323846264338327950288L);

// Sine and cosine are the processor's own instructions, which take |x| < 2^63; larger
// arguments give 0. They cost a fraction of the library's software routines, and the blob
// needs three cosines per vertex every frame.
#if defined(__x86_64__) || defined(__i386__)
inline Real Sin(Real x) {
  if (fabsl(x) >= 0x1p63L) return 0.0L;
  Real result;
  asm("fsin" : "=t"(result) : "0"(x));
  return result;
}
inline Real Cos(Real x) {
  if (fabsl(x) >= 0x1p63L) return 0.0L;
  Real result;
  asm("fcos" : "=t"(result) : "0"(x));
  return result;
}
#else
inline Real Sin(Real x) { return std::fabs(x) >= Real{0x1p63} ? 0 : std::sin(x); }
inline Real Cos(Real x) { return std::fabs(x) >= Real{0x1p63} ? 0 : std::cos(x); }
#endif
inline Real Absolute(Real x) { return std::fabs(x); }
inline Real Atan2(Real a, Real b) { return std::atan2(a, b); }
inline Real SquareRoot(Real x) { return std::sqrt(x); }
inline long long RoundToInteger(Real x) { return std::llround(x); }

// Rounds to the 32-bit float that the demo stores or hands to GL.
inline float Held(Real x) { return static_cast<float>(x); }
