#pragma once
// Where points and curves lie relative to curves, loops, polygons and boxes;
// distances; measurement along curves, pieces of curves and point ordering.
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/query/PositionCodes.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// All members are static. Position queries use the calling thread's own
// position judge. Codes are the kernel's (query/PositionCodes.h), plus −1 for
// a null argument where stated. Distances of nothing (a null curve or
// polygon) are NaN. Where a tolerance argument is "tol or −1", a value within
// g_DistEpsilon of −1 keeps the judge's default tolerance.
class TOVA_API TovaPositionFunc2d {
 public:
  // --- distances and nearest points ---

  // The nearest point of c (bounded: the curve itself; else its carrier).
  // A null curve gives NaN coordinates.
  static kora::CVec2d closestPointTo(const kora::CVec2d& p, const kora::CCurve2d* c, bool bounded);
  // The same for the line from s to e.
  static kora::CVec2d closestPointTo(const kora::CVec2d& p, const kora::CVec2d& s, const kora::CVec2d& e,
                                     bool bounded);
  // The nearest point of the boundary of all loops; the earlier curve wins a
  // tie. (0, 0) for a null polygon or one without curves.
  static kora::CVec2d closestPointTo(const kora::CVec2d& p, const kora::CPolygon* poly);
  // out = p clamped into the box, and true; false (out untouched) when p is
  // in the box within g_DistEpsilon, for an empty box and for a NaN point.
  static bool closestPointTo(kora::CVec2d& out, const kora::CVec2d& p, const kora::CBox2d& box);

  static double distanceToCurve(const kora::CVec2d& p, const kora::CCurve2d* c, bool bounded);
  static double distanceToLine(const kora::CVec2d& p, const kora::CVec2d& s, const kora::CVec2d& e, bool bounded);
  // |(p − q)·(cos angle, sin angle)|: the distance from q to p along the
  // direction of the angle.
  static double distanceToPoint(const kora::CVec2d& p, const kora::CVec2d& q, double angle);
  // Distance to the curve, negative when p lies left of the curve's
  // direction by more than g_DistEpsilon (measured on the raw derivative).
  static double signedDistanceToCurve(const kora::CVec2d& p, const kora::CCurve2d* c, bool bounded);
  // The smallest distance to any curve of any loop; returns as soon as one is
  // below g_DistEpsilon. +∞ for a polygon whose loops hold no curve.
  static double minDistance(const kora::CVec2d& p, const kora::CPolygon* poly);
  // The largest distance to the boundary of the first loop (an open loop
  // counts its last end point too).
  static double maxDistance(const kora::CVec2d& p, const kora::CPolygon* poly);
  // Appends the points of c whose tangent passes through p; false for a null
  // curve or when there is none.
  static bool tangentPoint(const kora::CCurve2d* c, const kora::CVec2d& p, std::vector<kora::CVec2d>& out);

  // --- positions ---

  // −1 for a null curve. Sets tol on the judge whatever it is.
  static kora::EnPtCurvePosition pointCurvePosition(const kora::CVec2d& p, const kora::CCurve2d* c, bool bounded,
                                                    double tol);
  static kora::EnPtCurvePosition pointLinePosition(const kora::CVec2d& p, const kora::CVec2d& s,
                                                   const kora::CVec2d& e, bool bounded);
  static kora::EnPtPosition line2dPointPosition(const kora::CVec2d& p, const kora::CVec2d& s, const kora::CVec2d& e);
  // 0 for a null polygon; tol goes to the query as it is.
  static kora::ValuePosition pointPolyPosition(const kora::CVec2d& p, const kora::CPolygon* poly, double tol);
  // The box at the judge's default tolerance; 0 for an empty or NaN box.
  static kora::ValuePosition pointBoxPosition(const kora::CVec2d& p, const kora::CBox2d& box);
  // 0 for a null loop; either orientation gives the same answer.
  static kora::ValuePosition pointLoopPosition(const kora::CVec2d& p, const kora::CLoop* loop, double tol);
  // The chain of the curves in their order, as they are (no orientation
  // check). The curves are read, never freed.
  static kora::ValuePosition pointCurvesPosition(const kora::CVec2d& p, const std::vector<kora::CCurve2d*>& curves,
                                                 double tol);
  // −1 when either is null. Sets tol on the judge whatever it is (−1 too,
  // which the judge reads as 0).
  static kora::EnLoopLoopPosition loopLoopPosition(const kora::CLoop* a, const kora::CLoop* b, double tol);
  // −1 when either is null; tol or −1.
  static kora::EnPolygonPolygonPosition polyPolyPosition(const kora::CPolygon* a, const kora::CPolygon* b,
                                                         double tol);
  static kora::EnCurvePolygonPosition loopPolyPosition(const kora::CLoop* loop, const kora::CPolygon* poly,
                                                       double tol);
  static kora::EnCurvePolygonPosition linePolyPosition(const kora::CCurve2d* c, const kora::CPolygon* poly,
                                                       double tol);
  // The polyline through the points.
  static kora::EnCurvePolygonPosition linePolyPosition(const std::vector<kora::CVec2d>& points,
                                                       const kora::CPolygon* poly, double tol);

  // --- sides, boxes, vertices, directions ---

  // 1 left of s→e by more than tol, 2 right by tol or more, else 0 (also for
  // a segment not longer than tol).
  static int pointSegSide(const kora::CVec2d& p, const kora::CVec2d& s, const kora::CVec2d& e, double tol);
  // The same against a line or an arc (the inside of a counter-clockwise arc
  // is its left); −1 for null and other kinds.
  static int pointSegSide(const kora::CVec2d& p, const kora::CCurve2d* c, double tol);
  static bool isPointInBox(const kora::CVec2d& p, const kora::CBox2d& box, double tol);
  // Touching boxes intersect.
  static bool isBoxIntersectant(const kora::CBox2d& a, const kora::CBox2d& b, double tol);
  static bool isVertex(const kora::CVec2d& p, const kora::CCurve2d* c, double tol);
  static bool isVertex(const kora::CVec2d& p, const kora::CPolygon* poly, double tol);
  // |u − w| ≤ tol: one direction (opposite directions are not parallel here).
  static bool isParallel(const kora::CVec2d& u, const kora::CVec2d& w, double tol);
  // Lines whose directions' cross product is below lineTol (either sense),
  // or arcs whose centres coincide within arcTol (taken relative to the
  // smaller radius when below 0.05).
  static bool isParallel(const kora::CCurve2d* a, const kora::CCurve2d* b, double lineTol, double arcTol);
  // The circles cross at right angles: |c1 − c2|² within tol (strictly) of r1² + r2².
  static bool isApeak(const kora::CVec2d& c1, double r1, const kora::CVec2d& c2, double r2, double tol);
  // b − a perpendicular to d − c within g_AngleEpsilon; a zero vector counts.
  static bool isApeak(const kora::CVec2d& a, const kora::CVec2d& b, const kora::CVec2d& c, const kora::CVec2d& d);
  // a, b and c collinear (a − b parallel to a − c) within g_AngleEpsilon.
  static bool isApeak(const kora::CVec2d& a, const kora::CVec2d& b, const kora::CVec2d& c);
  // Two lines at right angles (|cos| ≤ tol), or a line (first) pointing
  // through an arc's centre (second).
  static bool isApeak(const kora::CCurve2d* a, const kora::CCurve2d* b, double tol);
  // Arcs: both arcs turning the same way. Other kinds: chords with a
  // positive dot product. A line and an arc never are.
  static bool isSameDirection(const kora::CCurve2d* a, const kora::CCurve2d* b);

  // --- measurement ---

  // Signed length from c's start to the nearest point of p (negative only
  // before the start of an unbounded carrier); NaN for a null curve.
  static double lengthAtPoint(const kora::CCurve2d* c, const kora::CVec2d& p, bool bounded);
  // On the line s→e, clamped to [0, length].
  static double lengthAtPoint(const kora::CVec2d& p, const kora::CVec2d& s, const kora::CVec2d& e);
  // On the arc from s to e of radius r and type; NaN when no such arc exists.
  static double lengthAtPoint(const kora::CVec2d& p, const kora::CVec2d& s, const kora::CVec2d& e, double r,
                              kora::CArc2d::ArcType type);
  // The point at length len from c's start. With clamp, a length before the
  // start or past the end (by more than g_DistEpsilon) gives that end point
  // and false; without, lines and arcs run on along their carrier.
  static bool pointAtLength(kora::CVec2d& out, const kora::CCurve2d* c, double len, bool clamp);
  static bool pointAtLength(kora::CVec2d& out, const kora::CVec2d& s, const kora::CVec2d& e, double len, bool clamp);
  // On the arc of centre a from b to c turning with sense (+1 counter-clockwise).
  static bool pointAtLength(kora::CVec2d& out, const kora::CVec2d& a, const kora::CVec2d& b, const kora::CVec2d& c,
                            int sense, double len, bool clamp);
  static kora::CVec2d middlePoint(const kora::CVec2d& a, const kora::CVec2d& b);
  // The middle of the arc CArc2d(s, e, r, type).
  static kora::CVec2d middlePoint(const kora::CVec2d& s, const kora::CVec2d& e, double r, kora::CArc2d::ArcType type);

  // --- pieces (new curves without a reference held; the caller frees them) ---

  // The piece between lengths a and b from c's start, reversed when a > b.
  // With clamp the lengths are clipped to the curve, and a piece wholly off
  // it is null.
  static kora::CCurve2d* subSeg(const kora::CCurve2d* c, double a, double b, bool clamp);
  // The piece from the nearest point of p1 to that of p2, running from p1 to
  // p2. On a closed arc or ellipse (or any arc when not bounded) it runs
  // from p1 in the curve's sense across the seam if need be, or, without
  // keepSense, the other way round. Null when both points are one.
  static kora::CCurve2d* subSeg(const kora::CCurve2d* c, const kora::CVec2d& p1, const kora::CVec2d& p2,
                                bool bounded, bool keepSense);
  // The first overlap of a with b, as a piece of a; null when none. The flag
  // changes nothing.
  static kora::CCurve2d* subSeg(const kora::CCurve2d* a, const kora::CCurve2d* b, bool flag);

  // --- tests and edits ---

  // a (a line or an arc) lies on b of the same kind, within tol.
  static bool isSubSeg(const kora::CCurve2d* a, const kora::CCurve2d* b, double tol);
  // The same line or arc within tol; anyDirection lets a reversed copy count.
  static bool isEqualCurve(const kora::CCurve2d* a, const kora::CCurve2d* b, bool anyDirection, double tol);
  // Whether the kernel's merger joins a with b, or with b reversed.
  static bool canMerge(const kora::CCurve2d* a, const kora::CCurve2d* b, double tol, bool flag);
  // Moves the end points of a line or arc (an arc keeps its centre and
  // sense) in place; false for null and other kinds.
  static bool setExactVertex(kora::CCurve2d* c, const kora::CVec2d& s, const kora::CVec2d& e);

  // --- ordering: pts rewritten in ascending order of their parameters ---

  // A point within g_DistEpsilon of the start counts as the start, so that a
  // closed arc's seam sorts first.
  static void sortPoint(const kora::CArc2d* arc, std::vector<kora::CVec2d>& pts);
  static void sortPoint(const kora::CVec2d& s, const kora::CVec2d& e, double r, kora::CArc2d::ArcType type,
                        std::vector<kora::CVec2d>& pts);
  static void sortPoint(const kora::CCurve2d* c, std::vector<kora::CVec2d>& pts);
  static void sortPoint(const kora::CLine2d* line, std::vector<kora::CVec2d>& pts);
  static void sortPoint(const kora::CVec2d& s, const kora::CVec2d& e, std::vector<kora::CVec2d>& pts);
};

// The same as TovaPositionFunc2d::isParallel for two curves.
TOVA_API bool isParallel(const kora::CCurve2d* a, const kora::CCurve2d* b, double lineTol, double arcTol);
