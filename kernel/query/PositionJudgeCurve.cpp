/*
 * Answers how a curve or a chain lies against a polygon, and how two curves lie against each
 * other. The polygon queries check their input, fetch the packed edges through EdgesOf, let a
 * probe gather which sides of the boundary are used, and turn that record into one code. The curve
 * pair query works from contacts instead and asks whether the shared pieces cover either curve.
 */
#include <algorithm>
#include <vector>

#include "kora/core/detail/ReportError.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/RegionEdges.h"
#include "kora/query/detail/RegionProbe.h"

namespace kora {

namespace {

bool Sound(const CCurve2d& c) { return c.IsValid() && c.StartPoint().IsFinite() && c.EndPoint().IsFinite(); }

const char* const kUnsoundCurve = "curve missing, invalid or not finite";

// The order of the tests matters: once crossing is ruled out, a curve that is inside somewhere
// counts as inside even if it also runs along the boundary.
EnCurvePolygonPosition CodeOf(const CRegionUse& use) {
  if (!use.Any()) return kCurvePolyUndetermined;
  if (use.inside && use.outside) return kCurvePolyCrossing;
  if (use.inside) return kCurvePolyInside;
  if (use.outside) return use.Meets() ? kCurvePolyTouching : kCurvePolyApart;
  return kCurvePolyOnBoundary;
}

// Whether the parameter intervals cover the whole curve, but for gaps no
// longer than tol.
bool Covers(const CCurve2d& c, std::vector<std::pair<double, double>>& pieces, double tol) {
  // Sorting by start lets one sweep find each gap. With pieces 0 to 4, 3 to 7 and 8 to 10, reached
  // goes 4, 7, and the gap from 7 to 8 is then measured as length, since parameters need not be
  // distances. Each gap is held to tol by itself; they are not summed.
  std::sort(pieces.begin(), pieces.end());
  double reached = c.StartT();
  for (const auto& [lo, hi] : pieces) {
    if (lo > reached && c.Length(reached, lo) > tol) return false;
    // A piece may end inside an earlier one, so reached must never move back.
    reached = std::max(reached, hi);
  }
  return reached >= c.EndT() || c.Length(reached, c.EndT()) <= tol;
}

}  // namespace

EnCurvePolygonPosition CPositionJudge::GetCurvePolygonPosition(const CCurve2d* curve, const CPolygon* polygon) const {
  const char* const name = "CPositionJudge::GetCurvePolygonPosition";
  if (!curve || !Sound(*curve)) return Failed(name, kUnsoundCurve, kCurvePolyUndetermined);
  if (!polygon) return Failed(name, "null polygon", kCurvePolyUndetermined);
  const CRegionEdges* edges = EdgesOf(*polygon);
  if (!edges) return Failed(name, "polygon without curves", kCurvePolyUndetermined);
  const double tol = Tol();
  CBox2d box = curve->Box();
  // Boxes farther apart than the tolerance settle the answer without a probe.
  if (!box.Intersects(edges->Box(), tol)) return kCurvePolyApart;
  CRegionProbe probe(*edges, tol);
  CRegionUse use;
  probe.Classify(*curve, true, use);
  return CodeOf(use);
}

EnCurvePolygonPosition CPositionJudge::GetLoopPolygonPosition(const CCoedgeList* chain, const CPolygon* polygon) const {
  const char* const name = "CPositionJudge::GetLoopPolygonPosition";
  if (!chain || !polygon) return Failed(name, "null chain or polygon", kCurvePolyUndetermined);
  const CRegionEdges* edges = EdgesOf(*polygon);
  if (!edges) return Failed(name, "polygon without curves", kCurvePolyUndetermined);
  std::vector<CRegionProbe::Boundary> curves;
  for (int i = 0; i < chain->CoedgeCount(); ++i) {
    const CCurve2d* c = chain->GetCurve(i);
    // Coedges without a curve are skipped, while one unsound curve fails the whole query.
    if (!c) continue;
    if (!Sound(*c)) return Failed(name, kUnsoundCurve, kCurvePolyUndetermined);
    curves.push_back({c, CBox2d(), true});
  }
  if (Spans(Tol(), chain->Box(), edges->Box())) return kCurvePolyOnBoundary;
  CRegionProbe probe(*edges, Tol());
  CRegionUse use;
  probe.ClassifyAll(curves, use);
  return CodeOf(use);
}

EnCurveCurvePosition CPositionJudge::GetCurveCurvePosition(const CCurve2d* a, const CCurve2d* b) const {
  if (!a || !b || !Sound(*a) || !Sound(*b))
    return Failed("CPositionJudge::GetCurveCurvePosition", kUnsoundCurve, kCurveCurveApart);
  const double tol = Tol();
  std::vector<CCurveContact> contacts;
  if (FindCurveContacts(*a, *b, tol, contacts) == 0) return kCurveCurveApart;
  std::vector<std::pair<double, double>> onA, onB;
  for (const CCurveContact& c : contacts) {
    if (!c.overlap) continue;
    // Overlap ends may come in descending order when the curves run in opposite directions, but
    // Covers needs low before high.
    onA.emplace_back(std::min(c.ta, c.taEnd), std::max(c.ta, c.taEnd));
    onB.emplace_back(std::min(c.tb, c.tbEnd), std::max(c.tb, c.tbEnd));
  }
  // Contacts exist but none is an overlap, so the curves share points only.
  if (onA.empty()) return kCurveCurveMeet;
  const bool aCovered = Covers(*a, onA, tol), bCovered = Covers(*b, onB, tol);
  if (aCovered && bCovered) return kCurveCurveSame;
  if (aCovered) return kCurveCurveAInB;
  if (bCovered) return kCurveCurveBInA;
  return kCurveCurvePartial;
}

}  // namespace kora
