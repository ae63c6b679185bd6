// The layer's matrix stacks, kept on the CPU as GL 1.1 keeps them: modelview and projection,
// the calls that change them, and their product, which the layer's draws apply themselves.
#include <cmath>

#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

namespace gl_layer {

namespace {

// GL's smallest depths: 32 modelview matrices, 2 projection matrices; a push past the top
// and a pop of the last one change nothing.
constexpr int ModelviewDepth = 32;
// Room for one push above the base matrix.
constexpr int ProjectionDepth = 2;

// Elements 12 to 14 are the translation, as the columns lie one after another.
constexpr Matrix Identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct MatrixStacks {
  // Only the bottom entry starts as the identity; the others are zero until a push copies the top
  // into them.
  Matrix modelview[ModelviewDepth] = {Identity};
  Matrix projection[ProjectionDepth] = {Identity};
  int modelviewTop = 0;
  int projectionTop = 0;
  GLenum mode = GL_MODELVIEW;
  Matrix clip = Identity;
  // Set when a matrix may have changed, so that the product is worked out once for many draws and
  // not for each vertex or call.
  bool clipStale = false;
};
MatrixStacks Stacks;

// For writing only: it marks the product stale before the caller changes the matrix. Finish the
// write before calling ClipMatrix, which clears the mark; read through MatrixFor instead.
Matrix& Current() {
  Stacks.clipStale = true;
  return Stacks.mode == GL_PROJECTION ? Stacks.projection[Stacks.projectionTop]
                                      : Stacks.modelview[Stacks.modelviewTop];
}

// Returns a new matrix, so the result may be assigned to one of the operands, as MultiplyCurrent
// does.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix product;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // Row of a times column of b: a.m[k * 4 + row] steps across the columns, b.m[column * 4 + k]
      // runs down one.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
      product.m[column * 4 + row] = sum;
    }
  return product;
}

// Multiplies on the right, so the call made last acts on a vertex first. After a translation by 1
// in x and then a scale by 2, x = 3 becomes 6 and then 7.
void MultiplyCurrent(const Matrix& by) {
  Matrix& current = Current();
  current = Multiply(current, by);
}

}  // namespace

// in and out must be different arrays, as out is written while in is still being read.
void TransformPoint(const Matrix& matrix, const float (&in)[4], float (&out)[4]) {
  const float* m = matrix.m;
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

// The reference is to the cached product, which the next call after a matrix change overwrites;
// copy it to keep it.
const Matrix& ClipMatrix() {
  if (Stacks.clipStale) {
    Stacks.clip =
        Multiply(Stacks.projection[Stacks.projectionTop], Stacks.modelview[Stacks.modelviewTop]);
    Stacks.clipStale = false;
  }
  return Stacks.clip;
}

// Points at the live top of the stack, so a later load or multiply shows through it, and after a
// push or pop it may no longer be the top.
const Matrix* MatrixFor(GLenum name) {
  if (name == GL_MODELVIEW_MATRIX) return &Stacks.modelview[Stacks.modelviewTop];
  if (name == GL_PROJECTION_MATRIX) return &Stacks.projection[Stacks.projectionTop];
  return nullptr;
}

}  // namespace gl_layer

using namespace gl_layer;

void LayerMatrixMode(GLenum mode) {
  // Other modes are ignored and the earlier one stays. The product needs no refresh, since no
  // matrix changes.
  if (mode == GL_MODELVIEW || mode == GL_PROJECTION) Stacks.mode = mode;
}

void LayerLoadIdentity() { Current() = Identity; }

// The copy goes in before the top is raised. The new top equals the old one, so the cached product
// still holds and is not marked stale.
void LayerPushMatrix() {
  if (Stacks.mode == GL_PROJECTION) {
    if (Stacks.projectionTop + 1 < ProjectionDepth) {
      Stacks.projection[Stacks.projectionTop + 1] = Stacks.projection[Stacks.projectionTop];
      ++Stacks.projectionTop;
    }
  } else if (Stacks.modelviewTop + 1 < ModelviewDepth) {
    Stacks.modelview[Stacks.modelviewTop + 1] = Stacks.modelview[Stacks.modelviewTop];
    ++Stacks.modelviewTop;
  }
}

void LayerPopMatrix() {
  int& top = Stacks.mode == GL_PROJECTION ? Stacks.projectionTop : Stacks.modelviewTop;
  if (top > 0) --top;
  // The matrix uncovered may differ from the one dropped.
  Stacks.clipStale = true;
}

void LayerTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  MultiplyCurrent({{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}});
}

void LayerScalef(GLfloat x, GLfloat y, GLfloat z) {
  MultiplyCurrent({{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}});
}

// The rotation GL gives: angle in degrees, counter-clockwise about the axis, made unit length.
void LayerRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction; dividing by its length would fill the matrix with NaN.
  if (length == 0) return;
  x /= length;
  y /= length;
  z /= length;
  const double radians = static_cast<double>(angle) * M_PI / 180.0;
  const float s = static_cast<float>(std::sin(radians));
  const float c = static_cast<float>(std::cos(radians));
  const float t = 1 - c;
  // Written by columns. For 90 degrees about z, s is 1 and c is 0, so the first column is (0, 1,
  // 0): the x axis turns onto y.
  MultiplyCurrent(
      {{x * x * t + c, y * x * t + z * s, x * z * t - y * s, 0, x * y * t - z * s, y * y * t + c,
        y * z * t + x * s, 0, x * z * t + y * s, y * z * t - x * s, z * z * t + c, 0, 0, 0, 0, 1}});
}

void LayerOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearZ,
                GLdouble farZ) {
  // An empty range in any direction would divide by zero below, so the matrix is left as it was.
  if (left == right || bottom == top || nearZ == farZ) return;
  const double w = right - left, h = top - bottom, d = farZ - nearZ;
  // Maps the box to -1..1 on each axis. With left 0 and right 800, the scale is 0.0025 and the
  // offset -1, so x = 0 gives -1 and x = 800 gives 1.
  MultiplyCurrent(
      {{static_cast<float>(2 / w), 0, 0, 0, 0, static_cast<float>(2 / h), 0, 0, 0, 0,
        static_cast<float>(-2 / d), 0, static_cast<float>(-(right + left) / w),
        static_cast<float>(-(top + bottom) / h), static_cast<float>(-(farZ + nearZ) / d), 1}});
}

void LayerFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearZ,
                  GLdouble farZ) {
  // Both planes must lie in front of the eye, and no range may be empty.
  if (nearZ <= 0 || farZ <= 0 || left == right || bottom == top || nearZ == farZ) return;
  const double w = right - left, h = top - bottom, d = farZ - nearZ;
  // The -1 in the third column makes clip w equal to -z, which gives the perspective divide. With
  // near 1 and far 3, z = -1 gives -1/1 = -1 and z = -3 gives 3/3 = 1.
  MultiplyCurrent({{static_cast<float>(2 * nearZ / w), 0, 0, 0, 0,
                    static_cast<float>(2 * nearZ / h), 0, 0, static_cast<float>((right + left) / w),
                    static_cast<float>((top + bottom) / h), static_cast<float>(-(farZ + nearZ) / d),
                    -1, 0, 0, static_cast<float>(-2 * farZ * nearZ / d), 0}});
}

// GLU's perspective: a frustum of the vertical field of view, in degrees, and the aspect ratio.
void LayerPerspective(GLdouble fovy, GLdouble aspect, GLdouble nearZ, GLdouble farZ) {
  // Half the angle, since the view opens equally above and below the axis. For 90 degrees the
  // cotangent is 1, and an aspect of 2 then scales x by 0.5.
  const double radians = fovy / 2 * M_PI / 180;
  const double sine = std::sin(radians);
  if (farZ == nearZ || sine == 0 || aspect == 0) return;
  const double cotangent = std::cos(radians) / sine;
  const double d = farZ - nearZ;
  MultiplyCurrent(
      {{static_cast<float>(cotangent / aspect), 0, 0, 0, 0, static_cast<float>(cotangent), 0, 0, 0,
        0, static_cast<float>(-(farZ + nearZ) / d), -1, 0, 0,
        static_cast<float>(-2 * nearZ * farZ / d), 0}});
}

void LayerMultMatrixf(const GLfloat* m) {
  Matrix by;
  for (int k = 0; k < 16; ++k) by.m[k] = m[k];
  MultiplyCurrent(by);
}

// Replaces the top of the current stack, with the 16 values in the same column order as Matrix.
void LayerLoadMatrixf(const GLfloat* m) {
  Matrix& current = Current();
  for (int k = 0; k < 16; ++k) current.m[k] = m[k];
}

GLenum LayerCurrentMatrixMode() { return Stacks.mode; }
