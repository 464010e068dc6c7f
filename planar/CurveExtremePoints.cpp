/*
 * Finds the points of a polygon farthest from and nearest to a point or a line. Each edge
 * contributes a few candidates where an extreme can occur: its start, plus perpendicular feet, or
 * crossings and parallel tangents for a line. Extremes then keeps the best of them.
 */
#include <limits>
#include <vector>

#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/CurveFeet.h"
#include "kora/predicates/CurveTangents.h"
#include "kora/query/PositionJudge.h"
#include "tova/CurveExtremePoints.h"
#include "tova/Intersect2d.h"
#include "tova/PositionFunc2d.h"

using kora::CCurve2d;
using kora::CPolygon;
using kora::CVec2d;

namespace {

template <class Visit>
void forEachCurve(const CPolygon& poly, Visit&& visit) {
  for (int i = 0; i < poly.LoopCount(); ++i) {
    const kora::CLoop* loop = poly.GetLoop(i);
    for (int j = 0; j < loop->CoedgeCount(); ++j)
      if (const CCurve2d* c = loop->GetCurve(j)) visit(c);
  }
}

// The running extremes of a distance over candidate points.
struct Extremes {
  // Both references are the caller's outputs. The tests in offer are strict, so the earliest of
  // equal candidates wins.
  CVec2d& farthest;
  CVec2d& nearest;
  double max = 0;
  double min = std::numeric_limits<double>::max();

  void offer(const CVec2d& q, double d) {
    if (d > max) {
      farthest = q;
      max = d;
    }
    if (d < min) {
      nearest = q;
      min = d;
    }
  }
};

// asRegion does two jobs: it makes an inside point its own nearest point, and it is passed on as
// onCurveOnly to filter the feet.
void pointMaxMin(const CPolygon* poly, const CVec2d& p, CVec2d& farthest, CVec2d& nearest, bool asRegion) {
  if (!poly) return;
  Extremes e{farthest, nearest};
  if (asRegion && kora::CPositionJudge().GetPointPolygonPosition(p, poly) == kora::kPosInside) {
    // No distance is below 0, so no candidate can replace p as nearest.
    e.min = 0;
    nearest = p;
  }
  std::vector<CVec2d> candidates;
  forEachCurve(*poly, [&](const CCurve2d* c) { point2CurveSpecPt(c, p, candidates, asRegion); });
  for (const CVec2d& q : candidates) e.offer(q, q.Distance(p));
}

}  // namespace

void point2CurveSpecPt(const CCurve2d* c, const CVec2d& p, std::vector<CVec2d>& out, bool onCurveOnly) {
  if (!c) return;
  // Only the start is added, because in a closed loop each end is the next curve's start.
  out.push_back(c->StartPoint());
  std::vector<CVec2d> feet;
  if (!kora::getCurve2dPerpendiPtThruPt(c, p, feet, kora::g_DistEpsilon)) return;
  for (const CVec2d& foot : feet)
    if (!onCurveOnly || TovaPositionFunc2d::pointCurvePosition(foot, c, true, kora::g_DistEpsilon) <= 2)
      out.push_back(foot);
}

void point2PolyMaxMinPt(const CPolygon* poly, const CVec2d& p, CVec2d& farthest, CVec2d& nearest) {
  pointMaxMin(poly, p, farthest, nearest, true);
}

void point2PolylineMaxMinPt(const CPolygon* poly, const CVec2d& p, CVec2d& farthest, CVec2d& nearest) {
  pointMaxMin(poly, p, farthest, nearest, false);
}

void line2CurveSpecPt(const CCurve2d* c, const kora::CLine2d* line, std::vector<CVec2d>& out) {
  if (!c || !line) return;
  out.push_back(c->StartPoint());
  curveCurveIntersect(c, line, out);
  std::vector<double> params;
  // Where the tangent is parallel to the line, the distance to it can peak or dip. The tangent may
  // run either way, so both directions are asked for, and both calls must succeed.
  if (kora::getCurve2dParaByTangent(c, line->Dir(), params) && kora::getCurve2dParaByTangent(c, -line->Dir(), params))
    for (double t : params) out.push_back(c->GetPoint(t));
}

void line2PolyMaxMinPt(const CPolygon* poly, const kora::CLine2d* line, CVec2d& farthest, CVec2d& nearest) {
  if (!poly || !line) return;
  Extremes e{farthest, nearest};
  std::vector<CVec2d> crossings;
  linePolyIntersect(line, poly, crossings);
  if (!crossings.empty()) {
    // A crossing is at distance 0, so the first one stays nearest while candidates still compete
    // for farthest.
    e.min = 0;
    nearest = crossings.front();
  }
  std::vector<CVec2d> candidates;
  forEachCurve(*poly, [&](const CCurve2d* c) { line2CurveSpecPt(c, line, candidates); });
  kora::CCurve2dMindist carrier(line, false);
  for (const CVec2d& q : candidates) {
    carrier.SetQueryPoint(q);
    e.offer(q, carrier.GetDistance());
  }
}
