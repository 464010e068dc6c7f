#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/values/Interval.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

// One end of a meeting of curves a and b: the parameter on a first, then the
// point, then the parameter on b.
struct KORA_API CCurvCurvIntPoint {
  double paramA = 0;
  CVec2d point;
  double paramB = 0;
};

// One record of the list that CCurvCurvIntersector::Intersect builds: a
// crossing (or touching) point, or an overlap, a piece longer than the
// tolerance along which the curves run together.
//
// A crossing fills first only. An overlap fills first (where the piece
// starts along a), second (where it ends along a), rangeA = [first.paramA,
// second.paramA] and rangeB, the piece's parameter interval on b (lo < hi,
// whichever way b runs: b runs against a when first.paramB > second.paramB).
// Every parameter lies within its curve's range; a piece that runs across
// the seam of a closed arc or ellipse (where its parameter jumps from the
// end back to the start) is two records that meet at the seam.
struct KORA_API CCurvCurvInt {
  // The next record along a, or null.
  CCurvCurvInt* next = nullptr;
  bool overlap = false;
  // The curves' tangents are parallel at first (a tangency, an end touching
  // along the same direction); always set for an overlap.
  bool tangent = false;
  CCurvCurvIntPoint first;
  CCurvCurvIntPoint second;
  CInterval<double> rangeA;
  CInterval<double> rangeB;
};

// The codes IntersectEx returns.
enum CurvCurvIntExType {
  kCurvCurvIntExNone = 0,     // the (prolonged) curves do not meet
  kCurvCurvIntExPoints = 1,   // they meet in points only
  kCurvCurvIntExOverlap = 2,  // they run together along a piece (points may also be reported)
};

// One point of IntersectEx: the parameter on a first, then the point, then
// the parameter on b. Parameters belong to the prolonged carriers and may lie
// outside the curves' ranges.
struct KORA_API CurvCurvIntExPoint {
  double paramA = 0;
  CVec2d point;
  double paramB = 0;
};

// Intersects two planar curves within a distance tolerance.
//
// Lines and arcs are solved in closed form: crossings, tangencies (within
// the tolerance, reported once at the point of closest approach), ends
// touching the other curve, overlaps of collinear lines and of concentric
// arcs of equal radius (within the tolerance). Ellipses and splines are found
// numerically through the curve interface (box subdivision brackets every
// meeting, Newton refines it; every loop is bounded). Lines with directions
// within g_ParallelEpsilon are parallel.
//
// Invalid curves (IsValid false: zero-length lines made from one point, zero
// or non-finite radii, NaN or infinite coordinates) meet nothing. A line of
// a zero-length range with a direction (a stop) is a point.
//
// An object keeps a working buffer between calls, so that the line and arc
// paths allocate nothing but the records they return. One object per thread.
class KORA_API CCurvCurvIntersector {
 public:
  // The default distance tolerance, g_DistEpsilon.
  CCurvCurvIntersector() = default;
  explicit CCurvCurvIntersector(double distEpsilon) { SetDistEpsilon(distEpsilon); }

  // Sets the distance tolerance and returns the previous one. A negative or
  // non-finite value is refused (the tolerance stays; its value is returned).
  double SetDistEpsilon(double distEpsilon);
  double GetDistEpsilon() const { return m_tolerance; }

  // Builds the list of the places where a and b meet and stores its head in
  // *list (null when they do not meet, or when a or b is null or invalid);
  // returns the number of records. Records are sorted by their first.paramA
  // (ascending); a crossing lies farther than the tolerance from every other
  // record, overlaps meet only end to end (at a seam). Whatever
  // *list held before is overwritten, not released. The list belongs to the
  // caller, who releases it with ClearCurvCurvInt. A null list pointer gives 0.
  int Intersect(const CCurve2d* a, const CCurve2d* b, CCurvCurvInt** list);

  // Intersects the curves, each prolonged when its flag is set: a line to
  // its infinite line, an arc to its full circle, an ellipse to the whole
  // ellipse, a spline at both ends by its kernel extension (Extend) by the
  // width plus the height of the box holding both curves (less where a zero of
  // its weight function stops it). points is cleared, then receives the
  // meeting points sorted by paramA, an overlap giving the two ends of its
  // piece (first, then second along a). Returns a CurvCurvIntExType: overlap
  // when any piece is common, else points when any point is found, else none
  // (also for null or invalid curves). An infinite line overlapping a curve is
  // reported over the stretch that the other curve (or both curves' boxes,
  // when both are prolonged lines) covers. A prolonged arc or ellipse
  // reports parameters in [StartT(), StartT() + full turn].
  int IntersectEx(const CCurve2d* a, const CCurve2d* b, bool extendA, bool extendB,
                  std::vector<CurvCurvIntExPoint>& points);

  // Releases a record list and sets list to null.
  static void ClearCurvCurvInt(CCurvCurvInt*& list);

 private:
  CCurvCurvInt* BuildList(const CCurve2d& a, const CCurve2d& b);

  double m_tolerance = g_DistEpsilon;
  std::vector<CCurveContact> m_contacts;
};

}  // namespace kora
