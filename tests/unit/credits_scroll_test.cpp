// The credits' scroll offset and where it puts the lines.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/finale_scene.h"

TEST(CreditsScroll, RisesOnePixelPer15MsRoundedToNearest) {
  struct Case {
    int sceneMs, offset;
  };
  // round(u / 15), worked out by hand: the first pixel comes at 7.5 ms, the next at 22.5 ms.
  const Case cases[] = {{0, 0},  {1, 0},  {7, 0},  {8, 1},  {15, 1},
                        {22, 1}, {23, 2}, {37, 2}, {38, 3}, {24000, 1600}};
  for (const Case& c : cases)
    EXPECT_EQ(CreditsScrollOffset(c.sceneMs), c.offset) << "u = " << c.sceneMs;
}

TEST(CreditsScroll, StartsWithOnlyTheTitleOnScreen) {
  for (int u = 1; u <= 7; ++u) {
    const int scroll = CreditsScrollOffset(u);
    EXPECT_EQ(CreditLines[0].x, 350);
    EXPECT_EQ(scroll + CreditLines[0].yFromScroll, 10);
    for (int line = 1; line < CreditLineCount; ++line)
      EXPECT_LT(scroll + CreditLines[line].yFromScroll, 0) << "line " << line + 1;
  }
}

TEST(CreditsScroll, SpacesTheLinesAsTheBlockIsSet) {
  // 70 below the title, 40 between lines, 60 before lines 8, 9, 11 and 13; all but the
  // title start at x = 300.
  const int gapAbove[CreditLineCount] = {0, 70, 40, 40, 40, 40, 40, 60, 60, 40, 60, 40, 60};
  for (int line = 1; line < CreditLineCount; ++line) {
    EXPECT_EQ(CreditLines[line - 1].yFromScroll - CreditLines[line].yFromScroll, gapAbove[line])
        << "line " << line + 1;
    EXPECT_EQ(CreditLines[line].x, 300) << "line " << line + 1;
  }
}

TEST(CreditsScroll, LastLineCrossesTheScreenFrom52693To61707Ms) {
  // Line 13 enters at e = 580 (u / 15 >= 579.5) and leaves past e = 1180 (u / 15 >= 1180.5).
  const CreditLine& last = CreditLines[CreditLineCount - 1];
  EXPECT_EQ(CreditsScrollOffset(52692 - 44000) + last.yFromScroll, -1);
  EXPECT_EQ(CreditsScrollOffset(52693 - 44000) + last.yFromScroll, 0);
  EXPECT_EQ(CreditsScrollOffset(61707 - 44000) + last.yFromScroll, 600);
  EXPECT_EQ(CreditsScrollOffset(61708 - 44000) + last.yFromScroll, 601);
}

TEST(CreditsScroll, KeepsTheBlanksOfLines11And13) {
  const char* line11 = CreditLines[10].text;
  EXPECT_EQ(line11[std::strlen(line11) - 1], ' ');
  EXPECT_NE(line11[std::strlen(line11) - 2], ' ');
  const char* line13 = CreditLines[12].text;
  EXPECT_EQ(std::strspn(line13, " "), 11u);
  EXPECT_GT(std::strlen(line13), 11u);
}
