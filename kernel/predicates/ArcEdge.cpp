/*
 * Flattens an arc into a plain record and refuses every other curve kind.
 */
#include "kora/predicates/ArcEdge.h"

#include "kora/curves/Arc2d.h"
#include "kora/values/Pi.h"

namespace kora {

bool MakeArcEdge(const CCurve2d& curve, CArcEdge& e) {
  const auto* arc = curve.Type() == CCurve2d::kArc ? dynamic_cast<const CArc2d*>(&curve) : nullptr;
  if (!arc) return false;
  e.a = arc->StartPoint();
  e.b = arc->EndPoint();
  e.centre = arc->Center();
  e.radius = arc->Radius();
  e.sign = arc->ClockSign() < 0 ? -1 : 1;
  // Nearly coinciding ends also fit a tiny arc; requiring more than half a turn singles out the
  // whole circle.
  e.full = arc->SweepAngle() > kPi && e.a.Distance(e.b) <= 1e-12 * e.radius;
  e.box = arc->Box();
  return true;
}

}  // namespace kora
