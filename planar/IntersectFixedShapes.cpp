/*
 * Intersects fixed pairs of shapes, given as curves or as raw points and radii, and writes at most
 * two points. Raw shapes become temporary curves on the stack, and the work goes to meetCurves
 * through meetInto, except that four bare points go to meetSegments. When nothing meets, the
 * outputs keep their values.
 */
#include "planar/IntersectCore.h"
#include "kora/values/Pi.h"
#include "tova/IntersectFunc2d.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using tova::detail::MeetingPoints;
using tova::detail::meetCurves;

namespace {

using kora::kTwoPi;

// The core intersect of two curves, copied into the two outputs.
TovaIntersectType meetInto(const CCurve2d* a, const CCurve2d* b, double tol, CVec2d& p1, CVec2d& p2) {
  // Built without a vector, so only the first two points are kept. The result still reflects the
  // full count, and can say more points than were written.
  MeetingPoints points;
  const TovaIntersectType r = meetCurves(a, b, tol, points);
  points.CopyTo(p1, p2);
  return r;
}

// False for null too, so callers need no separate null test.
bool isKind(const CCurve2d* c, int type) { return c && c->Type() == type; }

}  // namespace

TovaIntersectType TovaIntersectFunc2d::intersect(const CLine2d* a, const CLine2d* b, CVec2d& p, double tol) {
  // With a single output the second point is lost: for an overlap, p receives only the first end
  // of the common piece.
  CVec2d unused;
  return intersect(a, b, p, unused, tol);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CLine2d* a, const CLine2d* b, CVec2d& p1, CVec2d& p2,
                                                 double tol) {
  if (!a || !b) return IntersectNone;
  if (a->Type() != b->Type() && a->Type() != CCurve2d::kLine) return IntersectNone;
  return meetInto(a, b, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CVec2d& s, const CVec2d& e, const CLine2d* b, CVec2d& p,
                                                 double tol) {
  if (!isKind(b, CCurve2d::kLine)) return IntersectNone;
  const CLine2d a(s, e);
  CVec2d unused;
  return meetInto(&a, b, tol, p, unused);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CVec2d& s1, const CVec2d& e1, const CVec2d& s2,
                                                 const CVec2d& e2, CVec2d& p1, CVec2d& p2, double tol) {
  MeetingPoints points;
  // Segments (0,0) to (4,0) and (2,0) to (6,0) overlap and give (2,0) and (4,0). A segment whose
  // ends coincide gives IntersectNone.
  const TovaIntersectType r = tova::detail::meetSegments(s1, e1, s2, e2, tol, points);
  points.CopyTo(p1, p2);
  return r;
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CLine2d* a, const CArc2d* b, CVec2d& p1, CVec2d& p2,
                                                 double tol) {
  if (!isKind(a, CCurve2d::kLine) || !isKind(b, CCurve2d::kArc)) return IntersectNone;
  return meetInto(a, b, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CLine2d* a, const CVec2d& centre, double r, CVec2d& p1,
                                                 CVec2d& p2, double tol) {
  if (!isKind(a, CCurve2d::kLine)) return IntersectNone;
  // The circle is an arc over the full turn. With radius 3 about the origin, a line from (-5,0) to
  // (5,0) meets it at (-3,0) and (3,0).
  const CArc2d circle(centre, r, 0, kTwoPi);
  return meetInto(a, &circle, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CVec2d& s, const CVec2d& e, const CVec2d& as,
                                                 const CVec2d& ae, CArc2d::ArcType t, double r, CVec2d& p1,
                                                 CVec2d& p2, double tol) {
  const CLine2d line(s, e);
  // The constructor takes the radius before the arc type, the reverse of this method's parameters.
  const CArc2d arc(as, ae, r, t);
  return meetInto(&line, &arc, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CVec2d& s, const CVec2d& e, const CArc2d* b, CVec2d& p1,
                                                 CVec2d& p2, double tol) {
  const CLine2d line(s, e);
  // b is not checked here; meetCurves answers IntersectNone when it is null.
  return meetInto(&line, b, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CArc2d* a, const CArc2d* b, CVec2d& p1, CVec2d& p2,
                                                 double tol) {
  return meetInto(a, b, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CVec2d& c1, double r1, const CVec2d& c2, double r2,
                                                 CVec2d& p1, CVec2d& p2, double tol) {
  // Both circles are full arcs. Centres (0,0) and (4,0) with radii 2.5 meet at (2,1.5) and
  // (2,-1.5).
  const CArc2d a(c1, r1, 0, kTwoPi), b(c2, r2, 0, kTwoPi);
  return meetInto(&a, &b, tol, p1, p2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CVec2d& s1, const CVec2d& e1, CArc2d::ArcType t1, double r1,
                                                 const CVec2d& s2, const CVec2d& e2, CArc2d::ArcType t2, double r2,
                                                 CVec2d& p1, CVec2d& p2, double tol) {
  // Each arc pairs its own ends, radius and type, with radius before type again.
  const CArc2d a(s1, e1, r1, t1), b(s2, e2, r2, t2);
  return meetInto(&a, &b, tol, p1, p2);
}
