#pragma once
#include "kora/core/Export.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Unite, subtract and intersect planar regions: polygons of one or more
// outer loops, each followed by its holes. Lines stay lines and arcs stay
// arcs of the input centres and radii.
//
// The operands are read by the non-zero rule (a point is inside where its
// winding number is not 0), so touching, overlapping or mis-nested loops of
// one operand count as their union. A null operand is the empty region.
// Results are new polygons (no reference held; the caller owns them): outer
// loops counter-clockwise, holes clockwise, each hole right after its outer
// loop, loops smaller than the distance epsilon dropped. An empty result, and
// input that is not finite or too large for the distance epsilon, give null.
class KORA_API CBooleanOperate2D {
 public:
  CBooleanOperate2D() = default;

  // Points closer than this are one point. Returns the previous value; a
  // value that is not a positive finite number is refused (nothing changes).
  double SetDistEpsilon(double distEpsilon);
  double GetDistEpsilon() const { return m_distEpsilon; }

  CPolygon* Unite(const CPolygon* a, const CPolygon* b) const;
  // a less b.
  CPolygon* Subtract(const CPolygon* a, const CPolygon* b) const;
  CPolygon* Intersect(const CPolygon* a, const CPolygon* b) const;

 private:
  double m_distEpsilon = g_DistEpsilon;
};

}  // namespace kora
