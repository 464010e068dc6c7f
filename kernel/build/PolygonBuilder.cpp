/*
 * Turns a curve into the region swept between two of its offsets. Both offsets are made first, the
 * left one is reversed, and they are then joined into one loop or, for a closed curve, used as two
 * separate loops.
 */
#include "kora/build/PolygonBuilder.h"

#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/core/detail/ReportError.h"
#include "kora/curves/Line2d.h"
#include "kora/offset/Offset.h"

namespace kora {

CPolygon* GPolygonBuilder::CreatePolygon(const CCurve2d* curve, double d1, double d2) {
  const char* const name = "GPolygonBuilder::CreatePolygon";
  if (!curve || !curve->IsValid()) return Failed(name, "curve missing or invalid", nullptr);
  if (!std::isfinite(d1) || !std::isfinite(d2)) return Failed(name, "distances not finite", nullptr);
  if (!(d1 + d2 > g_DistEpsilon) || !(curve->Length() > g_DistEpsilon))
    return Failed(name, "a band or curve no wider or longer than g_DistEpsilon", nullptr);
  CRefPtr<CCurve2d> left(Curve2dOffsetWithoutSelfIntersect(curve, d1));
  // Positive offsets go to the left, hence the minus sign for the right side.
  CRefPtr<CCurve2d> right(Curve2dOffsetWithoutSelfIntersect(curve, -d2));
  if (!left || !right) return Failed(name, "an offset of the curve collapses", nullptr);
  // Must come before the loops are put together: the connecting lines use the reversed ends, and
  // in a ring it makes the hole run against the outer loop.
  left->Reverse();
  CRefPtr<CPolygon> band(new CPolygon);
  if (curve->IsClosed()) {
    // Seen along a counter-clockwise curve the right offset is the outer one.
    CLoop* outer = band->NewLoop();
    CLoop* hole = band->NewLoop();
    const bool ccw = curve->AreaTerm() > 0;
    outer->AddCurve(ccw ? right.get() : left.get());
    hole->AddCurve(ccw ? left.get() : right.get());
  } else {
    CLoop* loop = band->NewLoop();
    loop->AddCurve(right.get());
    loop->AddCurve(new CLine2d(right->EndPoint(), left->StartPoint()));
    loop->AddCurve(left.get());
    loop->AddCurve(new CLine2d(left->EndPoint(), right->StartPoint()));
  }
  return band.release();
}

}  // namespace kora
