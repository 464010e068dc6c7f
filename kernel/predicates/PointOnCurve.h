#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Walks a given length along a curve.
//
// Lines and arcs are exact (their parameter is length). Other kinds solve
// Length(startT, t) = |length| numerically: bracketing by doubling steps,
// then Newton steps on the curve's speed with bisection whenever a step
// leaves the bracket; every loop is bounded.
//
// The walk may leave the curve's range: lines and arcs continue on their
// carrier (the infinite line, the circle turning on); an ellipse continues
// round the whole ellipse; a spline continues along its kernel extension and
// fails where a zero of its weight function ends that.
//
// The curve is read, not held: it must outlive the object.
class KORA_API CPointOnCurve {
 public:
  explicit CPointOnCurve(const CCurve2d* curve) : m_curve(curve) {}

  // Codes of PointAtLength.
  enum Result {
    kOk = 0,
    kNoCurve = 1,     // the curve is null or invalid
    kBadInput = 2,    // startT, length or tolerance is not finite
    kNotReached = 3,  // the length cannot be walked within the tolerance
  };

  // t receives the parameter at the signed length from startT (positive
  // along the curve's direction, negative backwards); tolerance is the
  // accuracy asked of the length (non-positive values ask for the best the
  // numeric kinds reach). Returns kOk (0), or a non-zero Result with t left
  // untouched.
  int PointAtLength(double startT, double length, double& t, double tolerance = g_DistEpsilon) const;

 private:
  const CCurve2d* m_curve;
};

}  // namespace kora
