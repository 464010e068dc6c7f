#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Cuts a curve by a region.
class KORA_API CCurvePolyBoolOperator {
 public:
  CCurvePolyBoolOperator() = default;

  // Points closer than this are one point; returns the previous value (a
  // value that is not a positive finite number is refused).
  double SetDistEpsilon(double distEpsilon);

  // Appends to pieces the parts of curve inside the polygon (inside true) or
  // outside it (inside false), in the curve's order and direction; parts
  // that run along the polygon's boundary are added too when onBoundary is
  // set. Touching parts are one piece. Pieces are new curves of the curve's
  // kind (no reference held; the caller owns them). False, and nothing
  // appended, for a null or unsound curve or polygon, or input that is not
  // finite; true otherwise, even when no piece is found.
  bool Intersect(const CCurve2d* curve, const CPolygon* polygon, bool inside, bool onBoundary,
                 std::vector<CCurve2d*>& pieces) const;

 private:
  double m_distEpsilon = g_DistEpsilon;
};

}  // namespace kora
