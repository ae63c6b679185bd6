// Sine and cosine in extended precision, and the zero they give past the instruction's range.
#include <gtest/gtest.h>

#include "geometry/extended_math.h"

TEST(ExtendedMath, SineAndCosineMatchHighPrecisionValues) {
  struct Case {
    Real x, sine, cosine;
  } cases[] = {
      // Worked out to 30 digits for the doubles nearest the decimals, which is what enters.
      {0.5, 0.479425538604203000273L, 0.877582561890372716116L},
      {146.005, 0.996876512717615582266L, 0.0789760621452197898359L},
      {-1000.25, -0.940308668156069186158L, 0.340322800574042289470L},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(Sin(c.x)), static_cast<double>(c.sine), 1e-17)
        << static_cast<double>(c.x);
    EXPECT_NEAR(static_cast<double>(Cos(c.x)), static_cast<double>(c.cosine), 1e-17)
        << static_cast<double>(c.x);
  }
}

TEST(ExtendedMath, ArgumentsFromTwoToTheSixtyThreeGiveZero) {
  for (Real x : {0x1p63L, -0x1p63L, 0x1p64L, Real{1e30}, static_cast<Real>(INFINITY)}) {
    EXPECT_EQ(Sin(x), 0.0L);
    EXPECT_EQ(Cos(x), 0.0L);
  }
  const Real below = nextafterl(0x1p63L, 0.0L);
  EXPECT_NE(Cos(below), 0.0L) << "just below the limit the instruction still answers";
}
