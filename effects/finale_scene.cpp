// The returning blob and the credits scroll, from 44 seconds to the end.
#include "effects/finale_scene.h"

#include <GL/gl.h>

#include "assets/screen_text.h"
#include "effects/blob_scene.h"
#include "geometry/extended_math.h"

const CreditLine CreditLines[CreditLineCount] = {
    {350, 10, "A 64K Demo by Quillon"},
    {300, -60, "Well that is all there is to this 64K demo"},
    {300, -100, "I started it on the morning Vortalis 2001"},
    {300, -140, "and just didnt have enough time to finish"},
    {300, -180, "it. I also wasted to much time trying to get"},
    {300, -220, "a midi file in the app resource and playing"},
    {300, -260, "it from there."},
    {300, -320, "Total coding time = 2 hours."},
    {300, -380, "The demo has to submited now and I still"},
    {300, -420, "have a few KB left. Guess I wont finish it now"},
    {300, -480, "The demo and source will be available on "},
    {300, -520, "my site as usual."},
    {300, -580, "           www.example.org/64k-demo"},
};

std::int32_t CreditsScrollOffset(std::int32_t sceneMs) {
  // sceneMs / 15 never lies halfway between two integers, so nearest is unambiguous.
  return static_cast<std::int32_t>(RoundToInteger(static_cast<Real>(sceneMs) / 15));
}

void DrawFinaleScene(std::int32_t u, std::int32_t) {
  // The blob at full zoom and without the bounce.
  DrawBlob(u, 2.0f, 0.0f);
}

void DrawCredits(std::int32_t u, std::int32_t) {
  const std::int32_t scroll = CreditsScrollOffset(u);
  BeginText();
  for (const CreditLine& line : CreditLines)
    DrawTextLine(line.x, scroll + line.yFromScroll, line.text);
  EndText();
}
