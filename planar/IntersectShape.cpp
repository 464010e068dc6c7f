#include <cmath>

#include "foundation/Compare.h"
#include "planar/IntersectCore.h"
#include "kora/values/Pi.h"
#include "tova/Angle.h"
#include "tova/IntersectFunc2d.h"
#include "tova/Tolerance.h"

using kora::CCurve2d;
using kora::CVec2d;

namespace {

constexpr double kAngleTolerance = 1e-12;
using kora::kHalfPi;
using kora::kPi;

// The angle of the curve's chord with the direction, folded into [0, π/2]:
// how steep the chord is against that direction, whichever way it runs.
double chordSlope(const CCurve2d* c, const CVec2d& direction) {
  CVec2d chord = c->EndPoint() - c->StartPoint();
  CVec2d d = direction;
  const double angle = angleBetween(chord, d);
  return isGreater(angle, kHalfPi, kAngleTolerance) ? kPi - angle : angle;
}

}  // namespace

TovaLineIntShape TovaIntersectFunc2d::intShape(const CCurve2d* a, const CCurve2d* b, double tol) {
  if (!a || !b) return ShapeNone;
  using tova::detail::isSamePoint;
  const CVec2d as = a->StartPoint(), ae = a->EndPoint(), bs = b->StartPoint(), be = b->EndPoint();
  const bool startJoin = isSamePoint(as, bs, tol) || isSamePoint(as, be, tol);
  const bool endJoin = isSamePoint(ae, bs, tol) || isSamePoint(ae, be, tol);
  if (startJoin && endJoin) return ShapeBothJoin;
  if (startJoin) return ShapeStartJoin;
  if (endJoin) return ShapeEndJoin;

  tova::detail::MeetingPoints points;
  const TovaIntersectType r = tova::detail::meetCurves(a, b, kora::g_DistEpsilon, points);
  if (r == IntersectNone) return ShapeNone;
  if (r == IntersectOnePoint) {
    const CVec2d& p = points.First();
    if (isSamePoint(p, as, tol)) return ShapeStartOn;
    if (isSamePoint(p, ae, tol)) return ShapeEndOn;
    if (isSamePoint(p, bs, tol) || isSamePoint(p, be, tol)) return ShapeOtherEndOn;
  }
  // A crossing: which of the two chords is the steeper, with a slightly
  // tilted reference direction to part chords equally steep.
  const double slopeA = chordSlope(a, {1, 0}), slopeB = chordSlope(b, {1, 0});
  if (isEqual(slopeA, slopeB, kAngleTolerance))
    return isGreater(chordSlope(a, {1, 0.1}), chordSlope(b, {1, 0.1}), kAngleTolerance) ? ShapeCrossSteep
                                                                                       : ShapeCrossFlat;
  return isGreater(slopeA, slopeB, kAngleTolerance) ? ShapeCrossSteep : ShapeCrossFlat;
}
