// The tunnel's grid and strip brightness, worked out from the formulas without GL.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/wave_background.h"

namespace {

constexpr double A = 0.3926990816987;

}  // namespace

// At the mouth the wave terms cancel in x and leave 0.5 cos(T/25) in y.
TEST(WaveGrid, MouthRingIsCentredButForTheVerticalSway) {
  for (int t : {0, 7, 250, 1000, 4321, 22000, 68000}) {
    FillWaveGrid(t);
    const double T = static_cast<float>(t / 14.0);
    for (int i = 0; i < WaveRows; ++i) {
      SCOPED_TRACE(testing::Message() << "t " << t << " row " << i);
      EXPECT_NEAR(WaveGrid[i][0].x, 3 * std::cos(i * A), 1e-5);
      EXPECT_NEAR(WaveGrid[i][0].y, 3 * std::sin(i * A) + 0.5 * std::cos(T / 25), 1e-5);
      EXPECT_EQ(WaveGrid[i][0].z, 0.0f);
    }
  }
}

TEST(WaveGrid, LastRowClosesTheTubeAndColumnsStepInDepth) {
  for (int t : {0, 1000, 68000}) {
    FillWaveGrid(t);
    for (int j = 0; j < WaveColumns; ++j) {
      SCOPED_TRACE(testing::Message() << "t " << t << " column " << j);
      EXPECT_NEAR(WaveGrid[16][j].x, WaveGrid[0][j].x, 1e-5);
      EXPECT_NEAR(WaveGrid[16][j].y, WaveGrid[0][j].y, 1e-5);
      EXPECT_EQ(WaveGrid[16][j].z, static_cast<float>(-j));
    }
  }
}

// Points inside the tube, worked out in double precision with the per-frame and per-row
// values rounded to float first.
TEST(WaveGrid, InnerPointsFollowTheTravellingWaves) {
  struct Case {
    int t, i, j;
    float x, y;
  } cases[] = {
      {1000, 5, 20, -4.491448f, 3.660777f},
      {1000, 0, 32, -3.778375f, 5.405336f},
      {68000, 11, 7, -1.087658f, -2.277423f},
      {7, 3, 1, 1.246351f, 3.299681f},
  };
  for (const Case& c : cases) {
    FillWaveGrid(c.t);
    SCOPED_TRACE(testing::Message() << "t " << c.t << " at " << c.i << ", " << c.j);
    EXPECT_NEAR(WaveGrid[c.i][c.j].x, c.x, 2e-6);
    EXPECT_NEAR(WaveGrid[c.i][c.j].y, c.y, 2e-6);
    EXPECT_EQ(WaveGrid[c.i][c.j].z, static_cast<float>(-c.j));
  }
}

TEST(WaveGrid, StripsFadeInAndDarkenTowardsTheFarEnd) {
  struct Case {
    int t, strip;
    float brightness;
  } cases[] = {
      {0, 0, 0.0f},     {0, 24, 0.0f},    {0, 31, 0.0f},   {250, 0, 0.5f},   {250, 24, 0.5f},
      {250, 25, 0.45f}, {250, 31, 0.15f}, {100, 0, 0.2f},  {499, 0, 0.998f}, {500, 0, 1.0f},
      {500, 24, 1.0f},  {500, 25, 0.9f},  {500, 26, 0.8f}, {500, 27, 0.7f},  {500, 28, 0.6f},
      {500, 29, 0.5f},  {500, 30, 0.4f},  {500, 31, 0.3f}, {68000, 0, 1.0f}, {68000, 31, 0.3f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StripBrightness(c.strip, c.t), c.brightness, 1e-6)
        << "t " << c.t << " strip " << c.strip;
  }
}
