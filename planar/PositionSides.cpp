/*
 * Classifies points, boxes, lines and arcs against each other by direct arithmetic on their
 * coordinates. The curve overloads sort their arguments with asLine and asArc, then apply a
 * formula for that kind. What a tolerance measures differs between the tests: a distance in some,
 * a bound on a cross or dot product or on squared lengths in others.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/Compare.h"
#include "tova/PositionFunc2d.h"
#include "tova/Tolerance.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CPolygon;
using kora::CVec2d;
using kora::g_AngleEpsilon;
using tova::detail::isSamePoint;

namespace {

// Checking the type first is what makes the static_cast valid. Null passes through as null, so
// callers need no check of their own.
const CLine2d* asLine(const CCurve2d* c) {
  return c && c->Type() == CCurve2d::kLine ? static_cast<const CLine2d*>(c) : nullptr;
}

const CArc2d* asArc(const CCurve2d* c) {
  return c && c->Type() == CCurve2d::kArc ? static_cast<const CArc2d*>(c) : nullptr;
}

// v scaled to unit length; a vector shorter than the machine epsilon becomes zero.
CVec2d unitOrZero(const CVec2d& v) {
  const double length = v.Length();
  return length < DBL_EPSILON ? CVec2d(0, 0) : v / length;
}

}  // namespace

// Returns 1 for left of s to e, 2 for right, and 0 for on the line or when s and e coincide within
// tol. The line counts as endless. With s (0,0), e (10,0) and p (3,2), h is -2 and the answer is
// 1.
int TovaPositionFunc2d::pointSegSide(const CVec2d& p, const CVec2d& s, const CVec2d& e, double tol) {
  const double length = s.Distance(e);
  if (tova::detail::isNearlyEqual(length, 0, tol)) return 0;
  // Minus the signed distance of p from the line: negative on its left.
  const double h = ((s.y - p.y) * (e.x - s.x) - (s.x - p.x) * (e.y - s.y)) / length;
  if (h < -tol) return 1;
  if (h >= tol) return 2;
  return 0;
}

// Keeps the left and right codes of the segment version: the inside of a counter-clockwise arc is
// its left. The whole circle is tested, not just the arc's span. A null curve or another kind
// gives -1.
int TovaPositionFunc2d::pointSegSide(const CVec2d& p, const CCurve2d* c, double tol) {
  if (const CLine2d* line = asLine(c)) return pointSegSide(p, line->StartPoint(), line->EndPoint(), tol);
  const CArc2d* arc = asArc(c);
  if (!arc) return -1;
  const double d = p.Distance(arc->Center());
  const double r = arc->Radius();
  const bool ccw = arc->ClockSign() == 1;
  if (r - tol > d) return ccw ? 1 : 2;
  if (r + tol < d) return ccw ? 2 : 1;
  return 0;
}

bool TovaPositionFunc2d::isPointInBox(const CVec2d& p, const kora::CBox2d& box, double tol) {
  return box.min.x - tol <= p.x && p.x <= box.max.x + tol && box.min.y - tol <= p.y && p.y <= box.max.y + tol;
}

// Boxes that merely touch, or lie within tol of each other on both axes, count as meeting.
bool TovaPositionFunc2d::isBoxIntersectant(const kora::CBox2d& a, const kora::CBox2d& b, double tol) {
  return b.min.x - tol <= a.max.x && b.max.x + tol >= a.min.x && b.min.y - tol <= a.max.y &&
         b.max.y + tol >= a.min.y;
}

bool TovaPositionFunc2d::isVertex(const CVec2d& p, const CCurve2d* c, double tol) {
  if (!c) return false;
  return isSamePoint(p, c->StartPoint(), tol) || isSamePoint(p, c->EndPoint(), tol);
}

bool TovaPositionFunc2d::isVertex(const CVec2d& p, const CPolygon* poly, double tol) {
  if (!poly) return false;
  for (int i = 0; i < poly->LoopCount(); ++i) {
    const kora::CLoop* loop = poly->GetLoop(i);
    for (int j = 0; j < loop->CoedgeCount(); ++j)
      if (isVertex(p, loop->GetCurve(j), tol)) return true;
  }
  return false;
}

// Compares the vectors themselves, not just their directions: (1,0) and (2,0) fail at tol 0.1, as
// do opposite vectors.
bool TovaPositionFunc2d::isParallel(const CVec2d& u, const CVec2d& w, double tol) {
  return u.SqDistance(w) <= tol * tol;
}

bool TovaPositionFunc2d::isParallel(const CCurve2d* a, const CCurve2d* b, double lineTol, double arcTol) {
  if (!a || !b || a->Type() != b->Type()) return false;
  if (const CLine2d* la = asLine(a)) {
    const CVec2d& u = la->Dir();
    const CVec2d& w = asLine(b)->Dir();
    // The cross product vanishes for opposite directions too, so the sense of the lines does not
    // matter.
    return std::fabs(w.y * u.x - u.y * w.x) < lineTol;
  }
  if (const CArc2d* aa = asArc(a)) {
    const CArc2d* ab = asArc(b);
    // Arcs count as parallel when concentric. An arcTol below 0.05 is a fraction of the smaller
    // radius: 0.01 with radii 100 and 200 allows 1. From 0.05 up it is a plain distance.
    const double tol = arcTol < 0.05 ? arcTol * std::min(aa->Radius(), ab->Radius()) : arcTol;
    return isSamePoint(aa->Center(), ab->Center(), tol);
  }
  return false;
}

bool isParallel(const CCurve2d* a, const CCurve2d* b, double lineTol, double arcTol) {
  return TovaPositionFunc2d::isParallel(a, b, lineTol, arcTol);
}

// Circles cross at right angles when their radii to the crossing form a right triangle with the
// line of centres: radii 3 and 4 need centres 5 apart. Here tol bounds a difference of squared
// lengths.
bool TovaPositionFunc2d::isApeak(const CVec2d& c1, double r1, const CVec2d& c2, double r2, double tol) {
  return isEqual(c1.SqDistance(c2), r1 * r1 + r2 * r2, tol);
}

bool TovaPositionFunc2d::isApeak(const CVec2d& a, const CVec2d& b, const CVec2d& c, const CVec2d& d) {
  const CVec2d u = unitOrZero(b - a), w = unitOrZero(d - c);
  const double dot = u.Dot(w);
  // Squaring both sides drops the sign of the dot product. A segment of no length becomes the zero
  // vector and passes, as 0 <= 0.
  return dot * dot <= g_AngleEpsilon * g_AngleEpsilon * u.SqLength() * w.SqLength();
}

// Unlike the four-point form this uses the cross product, so it holds when a, b and c lie on one
// line.
bool TovaPositionFunc2d::isApeak(const CVec2d& a, const CVec2d& b, const CVec2d& c) {
  const CVec2d u = unitOrZero(a - b), w = unitOrZero(a - c);
  const double cross = u.Cross(w);
  return cross * cross <= g_AngleEpsilon * g_AngleEpsilon * u.SqLength() * w.SqLength();
}

// The order of arguments matters: a must be the line, while b may be a line or an arc.
bool TovaPositionFunc2d::isApeak(const CCurve2d* a, const CCurve2d* b, double tol) {
  const CLine2d* line = asLine(a);
  if (!line || !b) return false;
  const CVec2d& u = line->Dir();
  if (const CLine2d* other = asLine(b)) {
    const CVec2d& w = other->Dir();
    const double dot = u.Dot(w);
    return dot * dot <= tol * tol * u.SqLength() * w.SqLength();
  }
  if (const CArc2d* arc = asArc(b)) {
    // The line from the arc's centre to the line's start: a line that starts
    // at the centre points through it whatever its direction.
    const CVec2d w = line->StartPoint() - arc->Center();
    const double cross = u.Cross(w);
    return cross * cross <= tol * tol * u.SqLength() * w.SqLength();
  }
  return false;
}

bool TovaPositionFunc2d::isSameDirection(const CCurve2d* a, const CCurve2d* b) {
  if (!a || !b) return false;
  if (const CArc2d* arc = asArc(a)) {
    const CArc2d* other = asArc(b);
    return other && other->ClockSign() == arc->ClockSign();
  }
  if (asArc(b)) return false;
  // Compares chords from start to end, so directions less than 90 degrees apart agree; a closed
  // curve has a zero chord and yields false.
  return (a->EndPoint() - a->StartPoint()).Dot(b->EndPoint() - b->StartPoint()) > 0;
}
