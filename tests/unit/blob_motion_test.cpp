// The zoom and the bounce of the blob scene, as functions of the scene time u.
#include <gtest/gtest.h>

#include "effects/blob_scene.h"

TEST(BlobZoom, RisesHoldsStepsAndFalls) {
  struct Case {
    int u;
    float s;
  } cases[] = {
      {1, 0.004f},   {250, 1.0f},     {499, 1.996f}, {500, 2.0f},     {16899, 2.0f},
      {16900, 2.2f}, {16901, 2.198f}, {17000, 2.0f}, {17999, 0.002f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ComputeBlobZoom(c.u), c.s) << "u " << c.u;
  for (int u = 500; u < 16900; ++u) ASSERT_EQ(ComputeBlobZoom(u), 2.0f) << "u " << u;
}

TEST(BlobBounce, PulsesInTwoStretches) {
  // d = |0.7 sin(pi u / 400)|: 0.7 sin(pi / 400) one millisecond off a node.
  struct Case {
    int u;
    float d;
  } cases[] = {
      {2801, 0.0054977f},  {3000, 0.7f},        {10399, 0.0054977f},
      {10801, 0.0054977f}, {16999, 0.6999784f},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(IsBlobBouncing(c.u)) << "u " << c.u;
    EXPECT_NEAR(ComputeBlobBounce(c.u), c.d, 1e-7f) << "u " << c.u;
  }
  for (int u = 1; u <= 2800; ++u) ASSERT_FALSE(IsBlobBouncing(u)) << "u " << u;
  for (int u = 10400; u <= 10800; ++u) ASSERT_FALSE(IsBlobBouncing(u)) << "u " << u;
  for (int u = 17000; u <= 17999; ++u) ASSERT_FALSE(IsBlobBouncing(u)) << "u " << u;
}
