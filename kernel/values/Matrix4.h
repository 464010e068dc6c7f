#pragma once
#include <cmath>
#include <limits>

#include "kora/values/Pi.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"

namespace kora {

template <class T>
struct CCoord3;

// A 4x4 matrix acting on row vectors: p' = (x, y, z, 1) * M, so the
// translation sits in the last row and A * B applies A first, then B.
template <class T>
struct CMatrix4 {
  T m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static CMatrix4 Identity() { return CMatrix4(); }

  static CMatrix4 Translation(const CVec3<T>& d) {
    CMatrix4 r;
    r.m[3][0] = d.x;
    r.m[3][1] = d.y;
    r.m[3][2] = d.z;
    return r;
  }

  static CMatrix4 Scaling(T s) {
    CMatrix4 r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = s;
    return r;
  }

  // Rotation by angle (right-handed, counter-clockwise seen against the
  // axis) about the axis through point. Axes along a coordinate axis are
  // built directly so that planar rotations carry no round-off from the
  // general path; a downward axis turns by 2π − angle about the upward one.
  static CMatrix4 Rotation(const CVec3<T>& axis, const CVec3<T>& point, T angle) {
    const T eps = std::numeric_limits<T>::epsilon();
    const T twoPi = T(kTwoPi);
    if (axis.x * axis.x + axis.y * axis.y < eps && axis.z != T(0)) {
      const T a = axis.z > 0 ? angle : twoPi - angle;
      return AboutCoordinateAxis(2, point, a);
    }
    if (axis.y * axis.y + axis.z * axis.z < eps && axis.x != T(0)) {
      const T a = axis.x > 0 ? angle : twoPi - angle;
      return AboutCoordinateAxis(0, point, a);
    }
    if (axis.z * axis.z + axis.x * axis.x < eps && axis.y != T(0)) {
      const T a = axis.y > 0 ? angle : twoPi - angle;
      return AboutCoordinateAxis(1, point, a);
    }
    CVec3<T> u = axis;
    if (u.Normalize() == T(0)) return CMatrix4();
    // Rodrigues' formula in row-vector form, conjugated by the translation.
    const T c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    CMatrix4 r;
    r.m[0][0] = c + u.x * u.x * k;
    r.m[0][1] = u.x * u.y * k + u.z * s;
    r.m[0][2] = u.x * u.z * k - u.y * s;
    r.m[1][0] = u.y * u.x * k - u.z * s;
    r.m[1][1] = c + u.y * u.y * k;
    r.m[1][2] = u.y * u.z * k + u.x * s;
    r.m[2][0] = u.z * u.x * k + u.y * s;
    r.m[2][1] = u.z * u.y * k - u.x * s;
    r.m[2][2] = c + u.z * u.z * k;
    return Translation(-point) * r * Translation(point);
  }

  // Reflection in the xy plane of the frame (the plane through the origin
  // with the frame's z axis as normal).
  static CMatrix4 Reflection(const CCoord3<T>& frame);

  CMatrix4 operator*(const CMatrix4& o) const {
    CMatrix4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        T s = 0;
        for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
        r.m[i][j] = s;
      }
    return r;
  }

  // The inverse by cofactors; the identity when the matrix is singular,
  // with ok (when given) set to false.
  CMatrix4 Inverse(bool* ok = nullptr) const {
    const T* a = &m[0][0];
    T inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const T det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    const bool invertible = det != T(0) && std::isfinite(det);
    if (ok) *ok = invertible;
    CMatrix4 r;
    if (!invertible) return r;
    for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = inv[i] / det;
    return r;
  }

  // The point transformed projectively (divided by the fourth component).
  CVec3<T> TransformPoint(const CVec3<T>& p) const {
    const T x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    const T y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    const T z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
    const T w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    return w == T(1) || w == T(0) ? CVec3<T>(x, y, z) : CVec3<T>(x / w, y / w, z / w);
  }
  // A planar point taken at z = 0; x and y of the image.
  CVec2<T> TransformPoint(const CVec2<T>& p) const {
    const CVec3<T> q = TransformPoint(CVec3<T>(p.x, p.y, T(0)));
    return {q.x, q.y};
  }
  // A direction: the linear part only.
  CVec3<T> TransformVector(const CVec3<T>& v) const {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
  }
  CVec2<T> TransformVector(const CVec2<T>& v) const {
    return {v.x * m[0][0] + v.y * m[1][0], v.x * m[0][1] + v.y * m[1][1]};
  }

  // Determinant of the upper-left 3x3 block: negative for reflections.
  T LinearDeterminant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  }

  bool operator==(const CMatrix4& o) const {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (m[i][j] != o.m[i][j]) return false;
    return true;
  }

 private:
  static CMatrix4 AboutCoordinateAxis(int axis, const CVec3<T>& p, T angle) {
    const T c = std::cos(angle), s = std::sin(angle);
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the rotated plane, i turning into j
    CMatrix4 r;
    r.m[i][i] = c;
    r.m[i][j] = s;
    r.m[j][i] = -s;
    r.m[j][j] = c;
    r.m[3][i] = (1 - c) * p[i] + s * p[j];
    r.m[3][j] = (1 - c) * p[j] - s * p[i];
    return r;
  }
};

using CMatrix4d = CMatrix4<double>;

}  // namespace kora

#include "kora/values/Coord3.h"

namespace kora {

template <class T>
CMatrix4<T> CMatrix4<T>::Reflection(const CCoord3<T>& frame) {
  CMatrix4 flip;
  flip.m[2][2] = -1;
  return frame.WorldToLocal() * flip * frame.LocalToWorld();
}

}  // namespace kora
