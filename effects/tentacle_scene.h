// The star of 115 cubes on six curling arms, from 22 to 42 seconds.
#pragma once

#include <cstdint>

#include "geometry/vec3.h"

// The star: one central cube and six arms of this many cubes.
inline constexpr int ArmCount = 6;
inline constexpr std::int32_t ArmSegments = 19;

// An arm's constant bend per segment, in degrees: a about x, b about y.
struct ArmAngles {
  float a, b;
};

// The scene at its own time u, the milliseconds since it began; the drift runs on the clock t.
void DrawTentacleScene(std::int32_t u, std::int32_t t);
// The central cube and the six arms, in the current frame, with the bound texture.
void DrawTentacleStar(std::int32_t u);
// Segments depth to 18 of one arm, each building on the transform of the one before.
void DrawTentacleArm(float a, float b, std::int32_t depth);

// The quantities of one frame, from the scene time u = t - 22000 or the clock t itself.
// The star grows to full size during the first second of the scene.
float ComputeGrowthScale(std::int32_t u);
// The offset by which the star wanders about the screen, none up to t = 29200.
Vec3 ComputeDriftOffset(std::int32_t t);
// The bend of arm 0 to 5 at scene time u.
ArmAngles ComputeArmAngles(int arm, std::int32_t u);
