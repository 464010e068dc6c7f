#pragma once
// Tolerant equality shared by the planar queries. Unlike isEqual these
// include the band edges, and a tolerance of exactly 0 means "relative":
// max(|a|·1e-12, 1e-12).
#include <cmath>

#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"

namespace tova::detail {

inline double effectiveTolerance(double a, double tolerance) {
  if (tolerance != 0) return tolerance;
  return std::fmax(std::fabs(a) * 1e-12, 1e-12);
}

inline bool isNearlyEqual(double a, double b, double tolerance) {
  return std::fabs(a - b) <= effectiveTolerance(a, tolerance);
}

// 1 when a exceeds b by more than the tolerance, −1 when b exceeds a by more,
// else 0 (also for NaN operands).
inline int compareWithTolerance(double a, double b, double tolerance) {
  const double t = effectiveTolerance(a, tolerance);
  if (a - b > t) return 1;
  if (b - a > t) return -1;
  return 0;
}

inline bool isSamePoint(const kora::CVec2d& p, const kora::CVec2d& q, double tolerance) {
  return p.SqDistance(q) <= tolerance * tolerance;
}

inline bool isSamePoint(const kora::CVec3d& p, const kora::CVec3d& q, double tolerance) {
  return p.SqDistance(q) <= tolerance * tolerance;
}

}  // namespace tova::detail
