/*
 * Recognises polygons that are a plain rectangle, circle or ellipse, or are made of lines only.
 * The first three start from SoleClosedLoop, which guarantees one non-empty loop with usable
 * curves, so they read curves without null checks. Circle and ellipse then compare each curve with
 * the first one and use a total sweep or length to rule out loops that go round more than once.
 * IsOnlyLines skips that gate and accepts open chains and several loops.
 */
#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/topology/detail/RegionChecks.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {

// The single loop, closed and connected with sound curves, or null.
const CLoop* SoleClosedLoop(const CPolygon& polygon) {
  if (polygon.LoopCount() != 1) return nullptr;
  const CLoop* loop = polygon.GetLoop(0);
  // The count test makes GetCurve(0) valid for the callers, and HasSoundCurves rules out null
  // curves.
  if (loop->CoedgeCount() == 0 || !loop->IsClosed() || !loop->IsConnected() || !HasSoundCurves(*loop)) return nullptr;
  return loop;
}

}  // namespace

bool CPolygon::IsRectangle(double angleTolerance) const {
  const CLoop* loop = SoleClosedLoop(*this);
  if (!loop || loop->CoedgeCount() != 4) return false;
  // For unit directions the dot product is the sine of the deviation from a right angle. With a
  // tolerance of 0.01, sides meeting at 89.5 degrees (0.0087 off) pass.
  const double limit = std::sin(std::fabs(angleTolerance));
  for (int i = 0; i < 4; ++i) {
    const auto* a = dynamic_cast<const CLine2d*>(loop->GetCurve(i));
    const auto* b = dynamic_cast<const CLine2d*>(loop->GetCurve((i + 1) % 4));
    // Four closed right-angled sides can only be a rectangle.
    if (!a || !b || !(std::fabs(a->Dir().Dot(b->Dir())) <= limit)) return false;
  }
  return true;
}

bool CPolygon::IsCircle() const {
  const CLoop* loop = SoleClosedLoop(*this);
  if (!loop) return false;
  const auto* first = dynamic_cast<const CArc2d*>(loop->GetCurve(0));
  if (!first) return false;
  double sweep = 0;
  for (int i = 0; i < loop->CoedgeCount(); ++i) {
    const auto* arc = dynamic_cast<const CArc2d*>(loop->GetCurve(i));
    // Comparing with the first arc rather than the previous one stops small differences from
    // adding up along the loop.
    if (!arc || arc->ClockSign() != first->ClockSign() || arc->Center().Distance(first->Center()) > g_DistEpsilon ||
        std::fabs(arc->Radius() - first->Radius()) > g_DistEpsilon)
      return false;
    sweep += arc->SweepAngle();
  }
  // Closed arcs of one circle turning one way go round a whole number of times.
  return sweep < 3 * kPi;
}

bool CPolygon::IsEllipse() const {
  const CLoop* loop = SoleClosedLoop(*this);
  if (!loop) return false;
  const CCurve2d* first = loop->GetCurve(0);
  if (first->Type() != CCurve2d::kEllipse) return false;
  // Only the sign matters: the product test below needs every curve to bend the same way as the
  // first.
  const double sense = first->GetCurvature(first->Range().Middle());
  double length = 0;
  for (int i = 0; i < loop->CoedgeCount(); ++i) {
    const CCurve2d* c = loop->GetCurve(i);
    if (c->Type() != CCurve2d::kEllipse || !(c->GetCurvature(c->Range().Middle()) * sense > 0)) return false;
    // On the first curve's carrier: its ends and middle lie on it.
    for (double t : {c->StartT(), c->Range().Middle(), c->EndT()}) {
      const CVec2d p = c->GetPoint(t);
      if (first->GetPerpPt(p).Distance(p) > g_DistEpsilon) return false;
    }
    length += c->Length();
  }
  // Extend works on a clone, so the polygon's own curve keeps its range.
  CRefPtr<CCurve2d> whole(first->Clone());
  if (!whole->Extend()) return false;
  // Once round gives about 1 times the full length and twice gives 2, so 1.5 separates them with
  // room for tolerance.
  return length < 1.5 * whole->Length();
}

bool CPolygon::IsOnlyLines() const {
  // Without this flag a polygon with no curves would count as all lines. A coedge without a curve
  // fails the cast and gives false.
  bool any = false;
  for (const auto& loop : m_loops)
    for (int i = 0; i < loop->CoedgeCount(); ++i) {
      if (!dynamic_cast<const CLine2d*>(loop->GetCurve(i))) return false;
      any = true;
    }
  return any;
}

}  // namespace kora
