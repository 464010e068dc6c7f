#include "kora/region/detail/ProlongCutter.h"

#include <cmath>
#include <limits>

#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/topology/Winding.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

namespace {

// Inside by the non-zero rule and farther than the tolerance from every loop.
bool StrictlyInside(const CPolygon& region, const CVec2d& p, double tolerance) {
  int winding = 0;
  for (int i = 0; i < region.LoopCount(); ++i) {
    const CLoop* loop = region.GetLoop(i);
    if (!loop) continue;
    const CWinding w = WindingNumber(*loop, p, tolerance);
    if (w.onBoundary) return false;
    winding += w.number;
  }
  return winding != 0;
}

// The straight run on from an end along its tangent, long enough to leave the region.
CCurve2d* Tangent(const CCurve2d& c, bool atStart, double reach) {
  const CVec2d p = atStart ? c.StartPoint() : c.EndPoint();
  const CVec2d d = atStart ? -c.StartVt() : c.EndVt();
  if (!d.IsFinite() || d.Length() == 0) return nullptr;
  return new CLine2d(p, d.Normalized(), {0, reach});
}

// The rest of a circle's or ellipse's carrier, running away from the end.
CCurve2d* CarrierRest(const CCurve2d& c, bool atStart) {
  if (c.Type() != CCurve2d::kArc && c.Type() != CCurve2d::kEllipse) return nullptr;
  CRefPtr<CCurve2d> rest = c.Clone();
  if (!rest->Extend() || rest->EndT() - c.EndT() <= 0 || !rest->SetRange({c.EndT(), rest->EndT()})) return nullptr;
  if (atStart) rest->Reverse();
  return rest.release();
}

// Cuts a run short where it first meets the region's boundary; false when it never does.
bool StopAtBoundary(CCurve2d& run, const CPolygon& region, double tolerance) {
  CCurvCurvIntersector intersector(tolerance);
  const CBox2d box = run.Box();
  const CVec2d from = run.StartPoint();
  double first = std::numeric_limits<double>::infinity();
  for (int i = 0; i < region.LoopCount(); ++i) {
    const CLoop* loop = region.GetLoop(i);
    for (int j = 0; loop && j < loop->CoedgeCount(); ++j) {
      const CCurve2d* edge = loop->GetCurve(j);
      CBox2d edgeBox;
      if (!IsSoundCurve(edge, &edgeBox) || !box.Intersects(edgeBox, tolerance)) continue;
      CCurvCurvInt* list = nullptr;
      intersector.Intersect(&run, edge, &list);
      for (const CCurvCurvInt* r = list; r; r = r->next)
        if (r->first.paramA < first && r->first.point.Distance(from) > tolerance) first = r->first.paramA;
      CCurvCurvIntersector::ClearCurvCurvInt(list);
    }
  }
  return std::isfinite(first) && run.SetRange({run.StartT(), first});
}

// The prolongation of c beyond one end up to the boundary, running away
// from the end; null when there is none to make.
CCurve2d* Prolong(const CCurve2d& c, bool atStart, const CPolygon& region, EnExtendType type, double tolerance) {
  CBox2d box = region.Box();
  box.Extend(atStart ? c.StartPoint() : c.EndPoint());
  const double reach = 2 * box.Diagonal() + 1;
  if (type == kExtendCurve) {
    CRefPtr<CCurve2d> rest = CarrierRest(c, atStart);
    if (rest && StopAtBoundary(*rest, region, tolerance)) return rest.release();
  }
  CRefPtr<CCurve2d> line = Tangent(c, atStart, reach);
  if (line && StopAtBoundary(*line, region, tolerance)) return line.release();
  return nullptr;
}

// No other end of the chain's curves meets p: a chain of several loops
// closes every loop, not only its first start with its last end.
bool FreeEnd(const CCoedgeList& chain, const CCurve2d* self, bool atStart, const CVec2d& p, double tolerance) {
  for (int i = 0; i < chain.CoedgeCount(); ++i) {
    const CCurve2d* c = chain.GetCurve(i);
    if (!IsSoundCurve(c) || c->Length() <= tolerance) continue;
    if ((c != self || !atStart) && c->StartPoint().Distance(p) <= tolerance) return false;
    if ((c != self || atStart) && c->EndPoint().Distance(p) <= tolerance) return false;
  }
  return true;
}

}  // namespace

CProlongedCutter ProlongCutter(const CCoedgeList& cutter, const CPolygon& region, EnExtendType extendType,
                               double tolerance) {
  CProlongedCutter out;
  out.chain = new CCoedgeList;
  const CCurve2d* first = nullptr;
  const CCurve2d* last = nullptr;
  for (int i = 0; i < cutter.CoedgeCount(); ++i) {
    CCurve2d* c = cutter.GetCurve(i);
    if (!IsSoundCurve(c) || c->Length() <= tolerance) continue;
    if (!first) first = c;
    last = c;
  }
  CRefPtr<CCurve2d> before, after;
  if (first && extendType != kExtendNone) {
    const CVec2d start = first->StartPoint(), end = last->EndPoint();
    if (FreeEnd(cutter, first, true, start, tolerance) && StrictlyInside(region, start, tolerance)) {
      before = Prolong(*first, true, region, extendType, tolerance);
      if (before) before->Reverse();
    }
    if (FreeEnd(cutter, last, false, end, tolerance) && StrictlyInside(region, end, tolerance))
      after = Prolong(*last, false, region, extendType, tolerance);
  }
  out.atStart = before.get() != nullptr;
  out.atEnd = after.get() != nullptr;
  if (before) out.chain->AddCurve(before);
  for (int i = 0; i < cutter.CoedgeCount(); ++i)
    if (CCurve2d* c = cutter.GetCurve(i)) out.chain->AddCurve(c, true);
  if (after) out.chain->AddCurve(after);
  return out;
}

}  // namespace kora
