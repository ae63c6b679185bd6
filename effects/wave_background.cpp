// The swaying, streaming tunnel drawn behind every frame: a tube of rings that narrow with
// depth, whose centres follow travelling waves, textured with the blue image.
#include "effects/wave_background.h"

#include <GL/gl.h>

#include "assets/demo_assets.h"
#include "geometry/extended_math.h"

Vec3 WaveGrid[WaveRows][WaveColumns];

namespace {

constexpr int StripCount = WaveColumns - 1;
constexpr int QuadsPerStrip = WaveRows - 1;

}  // namespace

float WaveTime(std::int32_t t) { return Held(Real(t) / 14); }

void FillWaveGrid(std::int32_t t) {
  const Real T = WaveTime(t);
  const Real S1 = Held(Sin(T / 27));
  const Real C1 = Held(Cos(T / 25));
  const Real C2 = Held(Cos(T / 13));
  const Real S2 = Held(Sin(T / 17));
  const Real A = 0.3926990816987;  // pi/8: sixteen rows make a full turn
  // The travelling waves depend on the depth alone: one set of terms per column.
  Real Radius[WaveColumns], SinX[WaveColumns], CosX[WaveColumns], CosY[WaveColumns],
      SinY[WaveColumns];
  for (int j = 0; j < WaveColumns; ++j) {
    const Real W = T + 2 * j;
    Radius[j] = 3 - Real(j) / 12;
    SinX[j] = Sin(W / 27);
    CosX[j] = Cos(W / 13);
    CosY[j] = Cos(W / 25);
    SinY[j] = Sin(W / 17);
  }
  for (int i = 0; i < WaveRows; ++i) {
    const Real CI = Held(Cos(i * A));
    const Real SI = Held(Sin(i * A));
    for (int j = 0; j < WaveColumns; ++j) {
      // The wave terms minus their values at the mouth, which so stays nearly in place.
      const Real x = Radius[j] * CI + 2 * SinX[j] + CosX[j] - 2 * S1 - C2;
      const Real y = Radius[j] * SI + 2.5 * CosY[j] + SinY[j] - 2 * C1 - S2;
      WaveGrid[i][j] = {Held(x), Held(y), Held(-j)};
    }
  }
}

float StripBrightness(int strip, std::int32_t t) {
  // The last seven strips darken towards the far end.
  Real brightness = strip <= 24 ? 1 : 1 - Real(strip - 24) / 10;
  if (t < 500) brightness = brightness * t / 500;
  return Held(brightness);
}

void DrawWaveBackground(std::int32_t t) {
  glDisable(GL_BLEND);
  glPushMatrix();
  glTranslatef(0, 0, -2);
  FillWaveGrid(t);
  const Real T = WaveTime(t);
  glBindTexture(GL_TEXTURE_2D, Assets.blueTexture);
  // Each strip is a ring of quads from depth j to j + 1; the texture streams along the tube
  // by one image length every 700 ms and repeats twice around it.
  for (int j = 0; j < StripCount; ++j) {
    const float v0 = Held(Real(j) / 32 + T * 0.02);
    const float v1 = Held(Real(j + 1) / 32 + T * 0.02);
    const float brightness = StripBrightness(j, t);
    glColor3f(brightness, brightness, brightness);
    glBegin(GL_QUADS);
    for (int i = 0; i < QuadsPerStrip; ++i) {
      const float s0 = Held(Real(i - 1) / 8);
      const float s1 = Held(Real(i) / 8);
      const Vec3& a = WaveGrid[i][j];
      const Vec3& b = WaveGrid[i + 1][j];
      const Vec3& c = WaveGrid[i + 1][j + 1];
      const Vec3& d = WaveGrid[i][j + 1];
      glTexCoord2f(s0, v0);
      glVertex3f(a.x, a.y, a.z);
      glTexCoord2f(s1, v0);
      glVertex3f(b.x, b.y, b.z);
      glTexCoord2f(s1, v1);
      glVertex3f(c.x, c.y, c.z);
      glTexCoord2f(s0, v1);
      glVertex3f(d.x, d.y, d.z);
    }
    glEnd();
  }
  glColor3f(1, 1, 1);
  glPopMatrix();
}
