#pragma once
#include "kora/values/Matrix4.h"
#include "kora/values/Vec3.h"

namespace kora {

// A placed frame: an origin and three axes. The constructors keep the axes
// orthonormal and right-handed.
template <class T>
struct CCoord3 {
  CVec3<T> O{0, 0, 0};
  CVec3<T> X{1, 0, 0};
  CVec3<T> Y{0, 1, 0};
  CVec3<T> Z{0, 0, 1};

  CCoord3() = default;
  // From an origin, an x direction and a direction in the xy plane; falls
  // back to the world axes when the directions are degenerate.
  CCoord3(const CVec3<T>& origin, const CVec3<T>& xDir, const CVec3<T>& yHint) : O(origin) {
    CVec3<T> x = xDir, z = xDir.Cross(yHint);
    if (x.Normalize() == T(0) || z.Normalize() == T(0)) return;
    X = x;
    Z = z;
    Y = Z.Cross(X);
  }
  // From an origin and a normal; the x axis is chosen horizontal when it can be.
  static CCoord3 FromNormal(const CVec3<T>& origin, const CVec3<T>& normal) {
    CVec3<T> z = normal;
    if (z.Normalize() == T(0)) {
      CCoord3 c;
      c.O = origin;
      return c;
    }
    CVec3<T> x = CVec3<T>(0, 0, 1).Cross(z);
    if (x.Normalize() < T(1e-12)) x = CVec3<T>(1, 0, 0);
    return CCoord3(origin, x, z.Cross(x));
  }

  CVec3<T> PointToLocal(const CVec3<T>& p) const {
    const CVec3<T> d = p - O;
    return {d.Dot(X), d.Dot(Y), d.Dot(Z)};
  }
  CVec3<T> PointToWorld(const CVec3<T>& p) const { return O + X * p.x + Y * p.y + Z * p.z; }
  CVec3<T> VectorToLocal(const CVec3<T>& v) const { return {v.Dot(X), v.Dot(Y), v.Dot(Z)}; }
  CVec3<T> VectorToWorld(const CVec3<T>& v) const { return X * v.x + Y * v.y + Z * v.z; }

  // Local to world as a row-vector matrix: the axes are its rows.
  CMatrix4<T> LocalToWorld() const {
    CMatrix4<T> r;
    const CVec3<T>* rows[4] = {&X, &Y, &Z, &O};
    for (int i = 0; i < 4; ++i) {
      r.m[i][0] = rows[i]->x;
      r.m[i][1] = rows[i]->y;
      r.m[i][2] = rows[i]->z;
    }
    return r;
  }
  // World to local: the transpose of the rotation, after removing the origin.
  CMatrix4<T> WorldToLocal() const {
    CMatrix4<T> r;
    const CVec3<T>* axes[3] = {&X, &Y, &Z};
    for (int j = 0; j < 3; ++j) {
      r.m[0][j] = axes[j]->x;
      r.m[1][j] = axes[j]->y;
      r.m[2][j] = axes[j]->z;
      r.m[3][j] = -O.Dot(*axes[j]);
    }
    return r;
  }
  void Transform(const CMatrix4<T>& m) {
    O = m.TransformPoint(O);
    X = m.TransformVector(X).Normalized();
    Y = m.TransformVector(Y).Normalized();
    Z = m.TransformVector(Z).Normalized();
  }
};

using CCoord3d = CCoord3<double>;

}  // namespace kora
