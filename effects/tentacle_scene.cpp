// The star of 115 cubes on six curling arms, from 22 to 42 seconds: it grows out of
// nothing, tumbles, and later drifts about inside a still white square.
#include "effects/tentacle_scene.h"

#include <GL/gl.h>

#include "assets/demo_assets.h"
#include "effects/outline_square.h"
#include "assets/cube_list.h"
#include "geometry/extended_math.h"

namespace {

constexpr std::int32_t DriftStartMs = 29200;
// Each segment sits this far along x from the one before and is this much smaller.
constexpr float SegmentStep = 2.25f;
constexpr float SegmentScale = 0.9f;

// One swinging angle: sign x the 32-bit float 25 x wave(u / period).
struct Swing {
  Real (*wave)(Real);
  float period;
  float sign;
};

// Before each arm the star's frame turns further about an axis (the turns accumulate), so
// that the arms leave along +x, -z, -x, +z, +y and -y. The first arm needs no turn.
struct Arm {
  float turn, axisX, axisY, axisZ;
  Swing a, b;
};

constexpr Arm Arms[ArmCount] = {
    {0, 0, 0, 0, {Sin, 800, 1}, {Sin, 600, 1}},  {90, 0, 1, 0, {Sin, 800, -1}, {Cos, 500, 1}},
    {90, 0, 1, 0, {Cos, 600, 1}, {Sin, 500, 1}}, {90, 0, 1, 0, {Sin, 400, -1}, {Sin, 600, 1}},
    {90, 0, 0, 1, {Cos, 400, 1}, {Sin, 600, 1}}, {180, 0, 0, 1, {Cos, 800, -1}, {Sin, 400, -1}},
};

float SwingAt(const Swing& swing, std::int32_t u) {
  return swing.sign * Held(25 * swing.wave(u / Real{swing.period}));
}

}  // namespace

float ComputeGrowthScale(std::int32_t u) {
  const float s = Held(u / Real{10000});
  return s > 0.1 ? Held(0.1) : s;
}

Vec3 ComputeDriftOffset(std::int32_t t) {
  if (t <= DriftStartMs) return {0, 0, 0};
  return {Held(4 * Cos(t / Real{200})), Held(3 * Cos(t / Real{230})), 0};
}

ArmAngles ComputeArmAngles(int arm, std::int32_t u) {
  return {SwingAt(Arms[arm].a, u), SwingAt(Arms[arm].b, u)};
}

void DrawTentacleScene(std::int32_t u, std::int32_t t) {
  glTranslatef(0.0f, Held(-0.05), -3.0f);
  const float s = ComputeGrowthScale(u);
  glScalef(s, s, s);
  // The outline grows with the star but neither drifts nor tumbles.
  DrawOutlineSquare(9.0f, 9.0f);
  glPushMatrix();
  if (t > DriftStartMs) {
    const Vec3 drift = ComputeDriftOffset(t);
    glTranslatef(drift.x, drift.y, drift.z);
  }
  glRotatef(Held(u / Real{10}), 1.0f, 0.0f, 0.0f);
  glRotatef(Held(u / Real{15}), 0.0f, 1.0f, 0.0f);
  glBindTexture(GL_TEXTURE_2D, Assets.colorsTexture);
  DrawTentacleStar(u);
  glPopMatrix();
}

void DrawTentacleStar(std::int32_t u) {
  glCallList(Assets.cubeList);
  glScalef(SegmentScale, SegmentScale, SegmentScale);
  for (int arm = 0; arm < ArmCount; ++arm) {
    const Arm& shape = Arms[arm];
    if (shape.turn != 0) glRotatef(shape.turn, shape.axisX, shape.axisY, shape.axisZ);
    const ArmAngles angles = ComputeArmAngles(arm, u);
    glPushMatrix();
    DrawTentacleArm(angles.a, angles.b, 0);
    glPopMatrix();
  }
}

void DrawTentacleArm(float a, float b, std::int32_t depth) {
  // No push inside an arm: every segment bends and shrinks the frame for the next one, so
  // the arm curls ever tighter towards its tip. A depth past the last segment draws nothing.
  for (std::int32_t segment = depth; segment < ArmSegments; ++segment) {
    glTranslatef(SegmentStep, 0.0f, 0.0f);
    glRotatef(b, 0.0f, 1.0f, 0.0f);
    glRotatef(a, 1.0f, 0.0f, 0.0f);
    glCallList(Assets.cubeList);
    glScalef(SegmentScale, SegmentScale, SegmentScale);
  }
}
