#pragma once
// Operations on single curves: nearest parameters.
#include "kora/curves/Curve2d.h"
#include "kora/values/Vec2.h"

// All members are static.
class TovaCurve2dFunc {
 public:
  // The parameter of the point of c nearest to p (bounded: on the curve
  // itself; else on its carrier); NaN for a null curve.
  static double getNearestT(const kora::CCurve2d* c, const kora::CVec2d& p, bool bounded);
};
