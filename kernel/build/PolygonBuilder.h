#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/topology/Polygon.h"

namespace kora {

// Builds regions from curves. Every result is a new polygon with no
// reference held (the caller owns it), or null.
class KORA_API GPolygonBuilder {
 public:
  // The band between the offsets of the curve by d1 to its left and by d2
  // to its right (offsets as Curve2dOffsetWithoutSelfIntersect makes them), so
  // d1 + d2 wide; either may be negative as long as the width is positive.
  // An open curve gives one counter-clockwise loop (the right offset, the
  // end line, the left offset backwards, the start line); a closed curve a
  // ring of an outer loop and its hole. Null for a null, invalid or closed-up
  // short curve, values that are not finite, a width not above
  // g_DistEpsilon, and an offset that collapses (an arc whose band would
  // reach its centre).
  static CPolygon* CreatePolygon(const CCurve2d* curve, double d1, double d2);
};

}  // namespace kora
