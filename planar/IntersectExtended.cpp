/*
 * Intersects two curves with the first prolonged and the second prolonged on request. The kernel's
 * code and points are turned into a result type, while the points are appended to a vector, copied
 * to two outputs or reduced to the one nearest a reference point.
 */
#include <limits>
#include <vector>

#include "planar/IntersectCore.h"
#include "planar/IntersectSupport.h"
#include "tova/IntersectFunc2d.h"

using kora::CCurvCurvIntersector;
using kora::CCurve2d;
using kora::CurvCurvIntExPoint;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace {

// The result for an extended intersection's code and number of points.
TovaIntersectType extendedType(int code, size_t count) {
  // Overlap is decided by the code alone, whatever the number of points; the count matters only
  // for separate points.
  if (code == kora::kCurvCurvIntExOverlap) return IntersectOverlap;
  if (code == kora::kCurvCurvIntExPoints) return tova::detail::typeFromCount(count);
  return IntersectNone;
}

int intersectExtended(const CCurve2d* a, const CCurve2d* b, bool extendB, double tol,
                      std::vector<CurvCurvIntExPoint>& points) {
  CCurvCurvIntersector intersector(tova::detail::intersectorTolerance(tol));
  return intersector.IntersectEx(a, b, true, extendB, points);
}

}  // namespace

TovaIntersectType TovaIntersectFunc2d::extIntersect(const CCurve2d* a, const CCurve2d* b, std::vector<CVec2d>& out,
                                                    double tol) {
  if (!a || !b) return IntersectNone;
  std::vector<CurvCurvIntExPoint> points;
  const int code = intersectExtended(a, b, true, tol, points);
  // Appends without clearing, yet the type counts only this call's points: one new point after two
  // old ones leaves three in out and still reports one.
  for (const CurvCurvIntExPoint& p : points) out.push_back(p.point);
  return extendedType(code, points.size());
}

TovaIntersectType TovaIntersectFunc2d::firstExtIntersect(const CCurve2d* a, const CCurve2d* b,
                                                         std::vector<CVec2d>& out, double tol) {
  // Unlike extIntersect, this drops earlier contents and leaves b unprolonged.
  out.clear();
  std::vector<CurvCurvIntExPoint> points;
  const int code = intersectExtended(a, b, false, tol, points);
  for (const CurvCurvIntExPoint& p : points) out.push_back(p.point);
  return extendedType(code, points.size());
}

TovaIntersectType TovaIntersectFunc2d::FirstExtIntersect(const CCurve2d* a, const CCurve2d* b, CVec2d& p1,
                                                         CVec2d& p2, double tol) {
  std::vector<CurvCurvIntExPoint> points;
  const int code = intersectExtended(a, b, false, tol, points);
  // Without points the result is IntersectNone even for an overlap code, because points[0] is read
  // below.
  const TovaIntersectType r = points.empty() ? IntersectNone : extendedType(code, points.size());
  if (r == IntersectNone) return r;
  p1 = points[0].point;
  // A single point goes to both outputs; those after the second are dropped.
  p2 = points[points.size() > 1 ? 1 : 0].point;
  return r;
}

bool TovaIntersectFunc2d::limitExtIntersect(const CCurve2d* a, const CCurve2d* b, const CVec2d& ref, CVec2d& out) {
  std::vector<CurvCurvIntExPoint> points;
  CCurvCurvIntersector intersector;
  const int code = intersector.IntersectEx(a, b, true, true, points);
  if (code == kora::kCurvCurvIntExPoints) {
    double best = std::numeric_limits<double>::infinity();
    for (const CurvCurvIntExPoint& p : points) {
      const double d = ref.Distance(p.point);
      // A point this close to ref is taken at once, ending the search. Otherwise the smallest
      // distance wins, the earlier on a tie: 5, 3, 3 selects the second.
      if (d < g_DistEpsilon) {
        out = p.point;
        break;
      }
      if (d < best) {
        out = p.point;
        best = d;
      }
    }
    return true;
  }
  if (code == kora::kCurvCurvIntExOverlap) {
    // Both lie on one carrier: the nearest point of a serves where b has it
    // too, the nearest point of b otherwise.
    const CVec2d p = tova::detail::nearestPoint(a, ref);
    out = tova::detail::liesOn(p, b, g_DistEpsilon) ? p : tova::detail::nearestPoint(b, ref);
    return true;
  }
  // For other codes out is left untouched.
  return false;
}
