/*
 * Places a point relative to a curve, the unbounded carrier of a line, a polygon or a chain of
 * coedges. Each query first turns away input it cannot use through Failed, with the undetermined
 * code of its own answer type. Closeness within the tolerance is settled before side or winding,
 * so a point near a boundary is not reported as left, right, inside or outside. Curves are
 * measured with CCurve2dMindist, polygons go through their region edges and grid, and chains are
 * wound directly.
 */
#include <cmath>

#include "kora/core/detail/ReportError.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/query/detail/EdgeGrid.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/RegionEdges.h"

namespace kora {

namespace {

bool SoundCurve(const CCurve2d* c) {
  return c && c->IsValid() && c->StartPoint().IsFinite() && c->EndPoint().IsFinite();
}

const char* const kUnsoundCurve = "curve missing, invalid or not finite";
const char* const kPointNotFinite = "point not finite";

// Left (true) of the curve's direction at its point nearest p on the carrier.
bool LeftOfCarrier(const CCurve2dMindist& carrier, const CVec2d& p) {
  CVec2d foot, tangent;
  carrier.GetPointOnCurve(foot, tangent);
  // The carrier must already hold p as its query point. With tangent (1, 0) and p − foot = (0, 2)
  // the cross product is 2, so left; exactly 0 counts as right.
  return tangent.Cross(p - foot) > 0;
}

}  // namespace

EnPtCurvePosition CPositionJudge::GetPointCurvePosition(const CVec2d& p, const CCurve2d* curve, bool bounded) const {
  const char* const name = "CPositionJudge::GetPointCurvePosition";
  if (!SoundCurve(curve)) return Failed(name, kUnsoundCurve, kPtCurveUndetermined);
  if (!p.IsFinite()) return Failed(name, kPointNotFinite, kPtCurveUndetermined);
  const double tol = Tol();
  // The ends come before the interior, bounded or not; where both ends lie within tol of p, as on
  // a closed curve, the start wins.
  if (p.Distance(curve->StartPoint()) <= tol) return kPtCurveStart;
  if (p.Distance(curve->EndPoint()) <= tol) return kPtCurveEnd;
  CCurve2dMindist carrier(curve, false);
  carrier.SetQueryPoint(p);
  // A NaN distance would fail the tolerance test below and come out as a side.
  if (!std::isfinite(carrier.GetDistance())) return kPtCurveUndetermined;
  const bool onCarrier = carrier.GetDistance() <= tol;
  if (!bounded) return onCarrier ? kPtCurveInterior : LeftOfCarrier(carrier, p) ? kPtCurveLeft : kPtCurveRight;
  CCurve2dMindist nearest(curve, true);
  nearest.SetQueryPoint(p);
  if (nearest.GetDistance() <= tol) return kPtCurveInterior;
  if (onCarrier) {
    // With a range of 0 to 10, t = -3 gives before start and t = 12 after end.
    const double t = carrier.GetParam();
    if (t < curve->StartT()) return kPtCurveBeforeStart;
    if (t > curve->EndT()) return kPtCurveAfterEnd;
    // A carrier point inside the range yet not on the curve: the nearest
    // of several; the nearer end decides.
    return p.SqDistance(curve->StartPoint()) <= p.SqDistance(curve->EndPoint()) ? kPtCurveBeforeStart : kPtCurveAfterEnd;
  }
  return LeftOfCarrier(carrier, p) ? kPtCurveLeft : kPtCurveRight;
}

EnPtPosition CPositionJudge::GetPointLinePosition(const CVec2d& p, const CCurve2d* line) const {
  const char* const name = "CPositionJudge::GetPointLinePosition";
  if (!SoundCurve(line)) return Failed(name, kUnsoundCurve, kPtLineUndetermined);
  if (!p.IsFinite()) return Failed(name, kPointNotFinite, kPtLineUndetermined);
  CCurve2dMindist carrier(line, false);
  carrier.SetQueryPoint(p);
  if (!std::isfinite(carrier.GetDistance())) return kPtLineUndetermined;
  // The carrier has no ends here, so a point in line with the segment but past its end is still on
  // the line.
  if (carrier.GetDistance() <= Tol()) return kPtOnLine;
  return LeftOfCarrier(carrier, p) ? kPtLeftOfLine : kPtRightOfLine;
}

ValuePosition CPositionJudge::GetPointPolygonPosition(const CVec2d& p, const CPolygon* polygon) const {
  return GetPointPolygonPosition(p, polygon, m_tol);
}

ValuePosition CPositionJudge::GetPointPolygonPosition(const CVec2d& p, const CPolygon* polygon, double tolerance) const {
  const char* const name = "CPositionJudge::GetPointPolygonPosition";
  if (!polygon) return Failed(name, "null polygon", kPosUndetermined);
  const CRegionEdges* edges = m_settled && m_settled->Matches(*polygon) ? m_settled : EdgesOf(*polygon);
  if (!edges) return Failed(name, "polygon without curves", kPosUndetermined);
  if (!p.IsFinite()) return Failed(name, kPointNotFinite, kPosUndetermined);
  const double tol = Usable(tolerance);
  ValuePosition result;
  // The grid declines doubtful points and leaves result alone; the edges then decide.
  if (const CEdgeGrid* grid = edges->Grid(); grid && grid->Classify(p, tol, result)) return result;
  return edges->Classify(p, tol);
}

ValuePosition CPositionJudge::GetPointCoedgeListPosition(const CVec2d& p, const CCoedgeList* list) const {
  return GetPointCoedgeListPosition(p, list, m_tol);
}

ValuePosition CPositionJudge::GetPointCoedgeListPosition(const CVec2d& p, const CCoedgeList* list, double tolerance) const {
  const char* const name = "CPositionJudge::GetPointCoedgeListPosition";
  if (!list) return Failed(name, "null chain", kPosUndetermined);
  if (!p.IsFinite()) return Failed(name, kPointNotFinite, kPosUndetermined);
  bool any = false;
  for (int i = 0; i < list->CoedgeCount(); ++i) {
    const CCurve2d* c = list->GetCurve(i);
    if (!c) continue;
    // A NaN here would make the summed angle useless, and the winding number then stays 0, which
    // would read as outside.
    if (!c->StartPoint().IsFinite() || !c->EndPoint().IsFinite())
      return Failed(name, "chain with a curve not finite", kPosUndetermined);
    any = true;
  }
  if (!any) return Failed(name, "chain without curves", kPosUndetermined);
  // ChainWinding adds to this count, so it has to start at 0.
  int winding = 0;
  if (ChainWinding(*list, p, Usable(tolerance), winding)) return kPosOnBoundary;
  // Direction does not matter: a clockwise loop winds -1 about a point inside it, which is still
  // inside.
  return winding != 0 ? kPosInside : kPosOutside;
}

}  // namespace kora
