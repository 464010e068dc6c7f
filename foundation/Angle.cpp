/*
 * Measures angles between vectors and classifies angle ranges and arcs, in radians. The vector
 * functions turn a dot product into an angle and answer a quarter turn when a vector is too short
 * to have a direction. Cosines near 1 and -1 are snapped to 0 and pi in angleTo and
 * angleBetween3d, while angleBetween goes straight to safeAcos.
 */
#include "tova/Angle.h"

#include <cfloat>
#include <cmath>

#include "foundation/Compare.h"
#include "foundation/Numeric.h"
#include "tova/Tolerance.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CVec2d;
using kora::CVec3d;
using kora::g_DistEpsilon;
using tova::detail::isNearlyEqual;
using tova::detail::kHalfPi;
using tova::detail::kPi;
using tova::detail::kTwoPi;
using tova::detail::safeAcos;

namespace {

// Cosines this close to ±1 are taken as exactly parallel: acos is too
// ill-conditioned there to tell a hair of turn from rounding.
constexpr double kParallelCosine = 0.999999999999;

// Unit length, or (0, 0) for a vector too short to carry a direction.
void normalizeOrZero(CVec2d& v) {
  const double len = v.Length();
  if (len < DBL_EPSILON) {
    v = CVec2d(0, 0);
    return;
  }
  v /= len;
}

}  // namespace

bool IsAngleBetween(double a, double b, double angle, bool flag, double tolerance) {
  // The bounds are sorted, so a range never wraps through zero: 6 and 1 mean 1 to 6. The lower
  // bound is inside and the upper is not; flag false gives the complement.
  const bool swapped = isGreater(a, b, tolerance);
  const double low = swapped ? b : a;
  const double high = swapped ? a : b;
  const bool inside = isGreaterAndEqual(angle, low, tolerance) && isLess(angle, high, tolerance);
  return flag ? inside : !inside;
}

CArc2d::ArcType getArcType(double x) {
  // The sign picks the direction and a size above 1 the major arc. Exactly 1 and -1 still give the
  // minor types, and 0 counts as counter-clockwise.
  if (x > 1) return CArc2d::MajorArcCCW;
  if (x >= 0) return CArc2d::ArcCCW;
  if (x >= -1) return CArc2d::ArcCW;
  return CArc2d::MajorArcCW;
}

double getSpanAngle(double a, double b, bool flag) {
  const double span = (a - b > g_DistEpsilon) ? a - b : b - a;
  // For 0.5 and 2 the span is 1.5, or about 4.783 the other way round when flag is false.
  return flag ? span : kTwoPi - span;
}

double angleTo(const CVec2d& u, const CVec2d& w, bool clockwise) {
  const double m = u.Length() * w.Length();
  if (isNearlyEqual(m, 0, g_DistEpsilon)) return kHalfPi;
  const double c = u.Dot(w) / m;
  double s = u.Cross(w) / m;
  if (clockwise) s = -s;
  // The snap comes before the sign test: otherwise a tiny negative sine between parallel vectors
  // would give almost a full turn instead of 0. From (1, 0) to (0, -1) the sine is -1, so the
  // result is 3/2 pi, or pi/2 with clockwise set.
  if (c >= kParallelCosine) return 0;
  if (c <= -kParallelCosine) return kPi;
  return s < 0 ? kTwoPi - safeAcos(c) : safeAcos(c);
}

double angleBetween(CVec2d& u, CVec2d& w) {
  // Both arguments are normalised in place, so the caller's vectors change. A vector set to (0, 0)
  // makes the dot product 0.
  normalizeOrZero(u);
  normalizeOrZero(w);
  return safeAcos(u.Dot(w));
}

double angleBetween3d(const CVec3d& u, const CVec3d& w, double tolerance) {
  const double m = u.Length() * w.Length();
  if (isNearlyEqual(m, 0, g_DistEpsilon)) return kHalfPi;
  const double c = u.Dot(w) / m;
  // The tolerance applies to the cosine, not the angle: 1e-6 already takes turns of up to about
  // 0.0014 as parallel.
  if (isNearlyEqual(c, 1, tolerance)) return 0;
  if (isNearlyEqual(c, -1, tolerance)) return kPi;
  return safeAcos(c);
}
