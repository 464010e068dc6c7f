#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/query/PositionCodes.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

class CRegionEdges;

// Where points and curves lie relative to curves and regions.
//
// Regions: a CPolygon is read as its loops say (Polygon.h): the first loop
// and every later counter-clockwise loop start an outer loop, the clockwise
// loops after it are its holes. A point is inside the region when it is
// inside some outer loop and inside none of that loop's holes; "inside a
// loop" means that the loop winds around it (either orientation). A single
// chain (CCoedgeList, CLoop) bounds what it winds around; an open chain is
// closed by the chord from its end to its start. Lines and arcs are exact
// (never flattened); ellipses and splines are followed numerically through
// the curve interface.
//
// Tolerance: one distance (SetDistEpsilon, default g_DistEpsilon) decides
// "on": a point within it of a curve is on that curve. A negative or
// non-finite tolerance counts as 0.
//
// Repeated point queries on one polygon are the common case. The judge keeps
// the edges of the last few polygons it was asked about packed for fast
// queries, and after a few queries on the same polygon it also builds a
// uniform grid over them; both are kept until the polygon (or one of its
// loops) changes, which the topology classes' Stamp() reveals. A curve that
// is changed in place behind its chain's back is not seen: call Touch() on
// the chain or polygon after such an edit. The index never changes an
// answer, only how fast it comes.
//
// A judge is cheap to build but worth keeping: use one per thread (it is not
// safe to share one between threads; sharing the polygons is fine).
class KORA_API CPositionJudge {
 public:
  CPositionJudge();
  ~CPositionJudge();
  CPositionJudge(const CPositionJudge&) = delete;
  CPositionJudge& operator=(const CPositionJudge&) = delete;

  // Sets the distance tolerance and returns the previous one.
  double SetDistEpsilon(double tolerance);
  double GetDistEpsilon() const { return m_tol; }

  // How many point queries on one polygon come before its grid index is
  // built (default 8; 0 builds it at once, a negative number never). Returns
  // the previous value. The answers do not depend on it.
  int SetIndexThreshold(int queries);
  // Forgets every packed polygon and index.
  void ClearCache();

  // Point against a curve. bounded true: the curve itself; codes 0, 1, 2 for
  // a point on it, 3/4 for a point off it to the left/right of its carrier
  // (the side of the line, inside/outside of the circle as the arc turns;
  // for other kinds the side of the tangent at the nearest point), 5/6 for a
  // point on the carrier beyond the start/end. bounded false: the whole
  // carrier (infinite line, full circle, the curve's own prolongation for
  // other kinds); points on it beyond the ends give 1, off it 3 or 4, never
  // 5 or 6. Null or invalid curve, non-finite point: 7.
  EnPtCurvePosition GetPointCurvePosition(const CVec2d& p, const CCurve2d* curve, bool bounded = true) const;

  // Point against the carrier of a line (or the circle of an arc, the
  // tangent at the nearest point for other kinds): 0 on, 1 left, 2 right,
  // 3 for a null or invalid curve or a non-finite point.
  EnPtPosition GetPointLinePosition(const CVec2d& p, const CCurve2d* line) const;

  // Point against a region, at the judge's tolerance or at the one given:
  // 1 inside, 2 on the boundary (within the tolerance), 3 outside;
  // 0 for a null polygon, one without curves, or a non-finite point.
  ValuePosition GetPointPolygonPosition(const CVec2d& p, const CPolygon* polygon) const;
  ValuePosition GetPointPolygonPosition(const CVec2d& p, const CPolygon* polygon, double tolerance) const;

  // Point against the region a chain winds around (either orientation; an
  // open chain closed by its chord). Codes as GetPointPolygonPosition.
  ValuePosition GetPointCoedgeListPosition(const CVec2d& p, const CCoedgeList* list) const;
  ValuePosition GetPointCoedgeListPosition(const CVec2d& p, const CCoedgeList* list, double tolerance) const;

  // A curve against a region (EnCurvePolygonPosition): 1 no common point,
  // 2 inside (touching the boundary allowed), 3 crossing, 4 along the
  // boundary, 5 outside touching; 0 for null, invalid or empty input.
  EnCurvePolygonPosition GetCurvePolygonPosition(const CCurve2d* curve, const CPolygon* polygon) const;
  // The curves of a chain (open or closed) taken together, as one curve.
  // The region the chain may bound plays no part: a loop round the polygon
  // is apart from it.
  EnCurvePolygonPosition GetLoopPolygonPosition(const CCoedgeList* chain, const CPolygon* polygon) const;

  // The regions two loops bound, and two regions (EnRegionRegionPosition):
  // 1 apart, 2 a inside b, 3 b inside a, 4 equal, 5 overlapping,
  // 6 touching; 0 for null, empty or zero-area input.
  EnLoopLoopPosition GetLoopLoopPosition(const CCoedgeList* a, const CCoedgeList* b) const;
  EnPolygonPolygonPosition GetPolygonPosition(const CPolygon* a, const CPolygon* b) const;

  // Two curves (EnCurveCurvePosition): 0 apart, 1 meeting at points only,
  // 2 the same (either direction), 3 a along part of b, 4 b along part of
  // a, 5 partly along each other. Null or invalid curves: 0.
  EnCurveCurvePosition GetCurveCurvePosition(const CCurve2d* a, const CCurve2d* b) const;

 private:
  // The packed edges of polygon (built or refreshed as needed), or null for
  // a polygon without curves. Counts the query for the index threshold.
  const CRegionEdges* EdgesOf(const CPolygon& polygon) const;
  // A negative or non-finite tolerance counts as 0.
  static double Usable(double tolerance) { return tolerance > 0 && tolerance <= 1e300 ? tolerance : 0.0; }
  double Tol() const { return Usable(m_tol); }

  double m_tol = g_DistEpsilon;
  int m_indexThreshold = 8;
  // Most recently used first; a few entries, so that alternating between
  // two or three polygons keeps their indexes.
  mutable std::vector<std::unique_ptr<CRegionEdges>> m_cache;
  // The first entry when it needs no more counting (its index built, or
  // never to be): point queries check it before anything else.
  mutable const CRegionEdges* m_settled = nullptr;
};

}  // namespace kora
