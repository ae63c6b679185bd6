// The growth, drift and arm bends of the cube star, each a closed form of the clock.
#include <gtest/gtest.h>

#include "effects/tentacle_scene.h"

TEST(TentacleScene, GrowthScaleRisesForOneSecondThenHoldsAtOneTenth) {
  const struct {
    std::int32_t u;
    float s;
  } cases[] = {
      {1, 0.0001f}, {500, 0.05f}, {999, 0.0999f}, {1000, 0.1f}, {1001, 0.1f}, {19999, 0.1f},
  };
  for (const auto& c : cases) EXPECT_EQ(ComputeGrowthScale(c.u), c.s) << "u = " << c.u;
}

TEST(TentacleScene, DriftStartsAtFullOffsetAfter29200OnTheAbsoluteClock) {
  // 4 cos(t / 200) and 3 cos(t / 230), worked out in double precision and rounded to float.
  const struct {
    std::int32_t t;
    float x, y;
  } cases[] = {
      {22001, 0, 0},
      {29200, 0, 0},
      {29201, 0.31590425968170166f, 0.8106928467750549f},
      {32000, -3.902517318725586f, 1.8639883995056152f},
      {41999, -3.526111364364624f, 2.772470474243164f},
  };
  for (const auto& c : cases) {
    const Vec3 drift = ComputeDriftOffset(c.t);
    EXPECT_FLOAT_EQ(drift.x, c.x) << "t = " << c.t;
    EXPECT_FLOAT_EQ(drift.y, c.y) << "t = " << c.t;
    EXPECT_EQ(drift.z, 0.0f) << "t = " << c.t;
  }
}

TEST(TentacleScene, ArmBendsFollowTheirOwnWaves) {
  // 25 sin or cos of u over each arm's periods, rounded to float, then signed.
  const struct {
    std::int32_t u;
    ArmAngles arms[ArmCount];
  } cases[] = {
      // Near the start arms 1 and 4 run straight, arm 2 bends about y, 3 and 5 about x
      // and 6 the other way about x.
      {1,
       {{0.031249992549419403f, 0.04166664555668831f},
        {-0.031249992549419403f, 24.999950408935547f},
        {24.99996566772461f, 0.049999967217445374f},
        {-0.062499936670064926f, 0.04166664555668831f},
        {24.999921798706055f, 0.04166664555668831f},
        {-24.999980926513672f, -0.062499936670064926f}}},
      {12345,
       {{6.829885959625244f, 24.70164680480957f},
        {-6.829885959625244f, 22.58951759338379f},
        {-3.850801706314087f, -10.710450172424316f},
        {13.14013385772705f, 24.70164680480957f},
        {21.268213272094727f, 24.70164680480957f},
        {24.04896354675293f, 13.14013385772705f}}},
  };
  for (const auto& c : cases) {
    for (int arm = 0; arm < ArmCount; ++arm) {
      const ArmAngles angles = ComputeArmAngles(arm, c.u);
      EXPECT_FLOAT_EQ(angles.a, c.arms[arm].a) << "u = " << c.u << ", arm " << arm + 1;
      EXPECT_FLOAT_EQ(angles.b, c.arms[arm].b) << "u = " << c.u << ", arm " << arm + 1;
    }
  }
}
