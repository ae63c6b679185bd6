// The returning blob and the credits scroll, from 44 seconds to the end.
#pragma once

#include <cstdint>

// One line of the closing credits: its x and its height above the scroll offset, in pixels.
struct CreditLine {
  std::int32_t x;
  std::int32_t yFromScroll;
  const char* text;
};

inline constexpr int CreditLineCount = 13;
extern const CreditLine CreditLines[CreditLineCount];

// How far the credits have risen after sceneMs of the finale: one pixel per 15 ms, rounded.
std::int32_t CreditsScrollOffset(std::int32_t sceneMs);

// The scene at its own time u, the milliseconds since it began; it does not look at the clock t.
// The blob; the credits over everything, once the background is drawn.
void DrawFinaleScene(std::int32_t u, std::int32_t t);
void DrawCredits(std::int32_t u, std::int32_t t);
