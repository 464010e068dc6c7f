#pragma once
#include <cmath>

#include "kora/core/Export.h"
#include "kora/values/Vec2.h"

namespace kora {

// The sign of the orientation of c against a→b (+1 left, −1 right), or 0
// when the rounding error bound of the computed value does not decide it;
// from its two products l = (b.x − a.x)(c.y − a.y) and r = (b.y − a.y)(c.x − a.x).
inline int CertainOrientation(double l, double r) {
  const double det = l - r, bound = 3.3306690738754716e-16 * (std::fabs(l) + std::fabs(r));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return 0;
}
// Whether that bound decides l − r (its sign is then the exact one), for
// callers that take the sign without a branch on it.
inline bool OrientationCertain(double l, double r) {
  return std::fabs(l - r) > 3.3306690738754716e-16 * (std::fabs(l) + std::fabs(r));
}
inline int CertainOrientation(const CVec2d& a, const CVec2d& b, const CVec2d& c) {
  return CertainOrientation((b.x - a.x) * (c.y - a.y), (b.y - a.y) * (c.x - a.x));
}

// The exact sign of the orientation of c against a→b, by error-free
// products and sums (0 only on the line through a and b, or where the
// coordinates or their products are not finite); the slow path of
// Orientation.
KORA_API int ExactOrientation(const CVec2d& a, const CVec2d& b, const CVec2d& c);

// The kernel's one orientation test: the sign of (b − a) × (c − a), exact;
// also from the two products of CertainOrientation where a caller has them.
inline int Orientation(const CVec2d& a, const CVec2d& b, const CVec2d& c, double l, double r) {
  const int s = CertainOrientation(l, r);
  return s != 0 ? s : ExactOrientation(a, b, c);
}
inline int Orientation(const CVec2d& a, const CVec2d& b, const CVec2d& c) {
  return Orientation(a, b, c, (b.x - a.x) * (c.y - a.y), (b.y - a.y) * (c.x - a.x));
}

// The exact sign of |p − centre|² − radius² (−1 inside the circle, +1
// outside, 0 on it or where the squares are not finite); the slow path of
// CircleSide.
KORA_API int ExactCircleSide(const CVec2d& p, const CVec2d& centre, double radius);

// Which side of the circle p lies on, exact: the rounded squares decide
// where their error bound lets them (three roundings of the distance's
// square, one of the radius's, one of the difference).
inline int CircleSide(const CVec2d& p, const CVec2d& centre, double radius) {
  const double dx = p.x - centre.x, dy = p.y - centre.y, d2 = dx * dx + dy * dy, r2 = radius * radius;
  const double det = d2 - r2, bound = 6.7e-16 * (d2 + r2);
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return ExactCircleSide(p, centre, radius);
}

}  // namespace kora
