// Where the 800 x 600 picture lies in outputs of other sizes.
#include <gtest/gtest.h>

#include "context/picture.h"

TEST(PictureArea, ScalesTheFourByThreePictureToFitAndCentresIt) {
  struct Case {
    int width, height;
    PictureArea area;
  };
  // s = min(W / 800, H / 600); the limiting side filled, the other its 4:3 share, rounded;
  // the bars split evenly, an odd pixel to the right or the top.
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600, 1.0}},       {400, 300, {0, 0, 400, 300, 0.5}},
      {1600, 1200, {0, 0, 1600, 1200, 2.0}},   {1920, 1080, {240, 0, 1440, 1080, 1.8}},
      {1280, 720, {160, 0, 960, 720, 1.2}},    {3840, 2160, {480, 0, 2880, 2160, 3.6}},
      {1366, 768, {171, 0, 1024, 768, 1.28}},  {1200, 1600, {0, 350, 1200, 900, 1.5}},
      {801, 600, {0, 0, 800, 600, 1.0}},       {800, 601, {0, 0, 800, 600, 1.0}},
      {1000, 700, {33, 0, 933, 700, 7.0 / 6}}, {16, 16, {0, 2, 16, 12, 0.02}},
      {0, 0, {0, 0, 1, 1, 1.0 / 800}},
  };
  for (const Case& c : cases) {
    const PictureArea area = FitPicture(c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(area.left, c.area.left);
    EXPECT_EQ(area.bottom, c.area.bottom);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
    EXPECT_DOUBLE_EQ(area.scale, c.area.scale);
  }
}
