#pragma once
#include <cmath>

#include "kora/values/Matrix4.h"
#include "kora/values/Vec2.h"

namespace kora {

// The planar part of a row-vector matrix acting on points at z = 0:
// p' = origin + x·u + y·v. Curves use it to tell which maps they can take.
struct CPlanarMap {
  CVec2d u{1, 0};
  CVec2d v{0, 1};
  CVec2d origin{0, 0};
  bool affine = true;

  explicit CPlanarMap(const CMatrix4<double>& m) {
    // A constant homogeneous weight is still affine; one that depends on x or y is not.
    const double w = m.m[3][3];
    affine = m.m[0][3] == 0 && m.m[1][3] == 0 && w != 0 && std::isfinite(w);
    if (!affine) return;
    u = CVec2d(m.m[0][0], m.m[0][1]) / w;
    v = CVec2d(m.m[1][0], m.m[1][1]) / w;
    origin = CVec2d(m.m[3][0], m.m[3][1]) / w;
    affine = u.IsFinite() && v.IsFinite() && origin.IsFinite();
  }

  CVec2d Point(const CVec2d& p) const { return origin + u * p.x + v * p.y; }
  CVec2d Vector(const CVec2d& d) const { return u * d.x + v * d.y; }
  double Determinant() const { return u.Cross(v); }
  bool IsRegular() const { return affine && Determinant() != 0 && std::isfinite(Determinant()); }
  // Whether the map is a similarity (rotation, reflection, uniform scale,
  // translation); its scale factor in *scale.
  bool IsSimilarity(double* scale) const {
    if (!IsRegular()) return false;
    const double lu = u.Length(), lv = v.Length();
    const double tol = 1e-9 * std::max(lu, lv);
    if (std::fabs(lu - lv) > tol || std::fabs(u.Dot(v)) > tol * std::max(lu, lv)) return false;
    *scale = 0.5 * (lu + lv);
    return true;
  }
};

}  // namespace kora
