#pragma once
#include <algorithm>
#include <cmath>

#include "kora/predicates/ArcEdge.h"
#include "kora/predicates/Orientation.h"
#include "kora/predicates/RayCrossing.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

// The steps of a signed crossing count along the ray from a point towards +x,
// one boundary edge at a time (the crossing rule of RayCrossing), with the
// test for the point lying on the edge.

struct CLineEdge {
  CLineEdge() = default;
  CLineEdge(const CVec2d& a_, const CVec2d& b_) : a(a_), b(b_) {}
  CVec2d a, b;
};

// Closes the joint of a closed path from one curve's end to the next
// curve's start, for the crossing count to be a winding number: an end
// that misses the start by no more than a rounding moves onto it (a line
// recomputes its end from its start, direction and length, an arc from its
// centre and angle, so that ends meant to meet miss by that much). False
// when they still differ: a line must bridge them.
inline bool CloseJoint(CVec2d& end, const CVec2d& start) {
  const double scale = 1 + std::fabs(end.x) + std::fabs(end.y);
  if (!(end.SqDistance(start) <= 1e-24 * scale * scale)) return false;
  end = start;
  return true;
}

// Whether p lies within tol of the segment (ab = b − a, ap = p − a, cross =
// ab × ap). Farther than tol from the carrier is farther from the segment;
// only points near the carrier need the distance to the segment itself.
inline bool NearSegment(const CVec2d& ab, const CVec2d& ap, double cross, const CVec2d& p, const CVec2d& b,
                        double tol) {
  const double len2 = ab.SqLength();
  if (cross * cross > tol * tol * len2) return false;
  const double along = ap.Dot(ab);
  const double d2 = along <= 0 ? ap.SqLength() : along >= len2 ? p.SqDistance(b) : cross * cross / len2;
  return d2 <= tol * tol;
}
inline bool NearSegment(const CLineEdge& e, const CVec2d& p, double tol) {
  const CVec2d ab = e.b - e.a, ap = p - e.a;
  return NearSegment(ab, ap, ab.Cross(ap), p, e.b, tol);
}

// Where y lies against the band [below, above] round a point's height:
// bit 0 below it, bit 1 above it. An edge whose two ends share a bit lies
// beside the band and is dismissed by the plain path without a look at the
// edge itself; every boundary test of an edge starts with this, so that
// the index and the plain path decide "on" alike.
inline unsigned BandSide(double y, double below, double above) {
  return static_cast<unsigned>(y < below) | static_cast<unsigned>(y > above) << 1;
}
inline bool BesideBand(double ya, double yb, double below, double above) {
  return (BandSide(ya, below, above) & BandSide(yb, below, above)) != 0;
}

// p beside the x range of a→b by more than tol.
inline bool BesideInX(const CVec2d& a, const CVec2d& b, const CVec2d& p, double tol) {
  return p.x > std::max(a.x, b.x) + tol || p.x < std::min(a.x, b.x) - tol;
}

// Whether p lies within tol of a→b: the plain path's decision, which the
// index takes edge by edge.
inline bool OnLine(const CVec2d& a, const CVec2d& b, const CVec2d& p, double tol) {
  if (BesideBand(a.y, b.y, p.y - tol, p.y + tol) || BesideInX(a, b, p, tol)) return false;
  if (!(tol > 0)) return Orientation(a, b, p) == 0;
  const CVec2d ab = b - a, ap = p - a;
  return NearSegment(ab, ap, ab.x * ap.y - ab.y * ap.x, p, b, tol);
}

// Adds the crossing of a→b to winding; true (winding untouched) when p lies
// within tol of the edge (OnLine). RayCrossing's rule fused with the
// boundary test, one product for both: where its plain sign is certain it
// decides, else the exact orientation does. The plain point path keeps this
// specialised copy because calling the rule after the boundary test cost it
// about a third more at 4096 edges. The caller has dismissed the edges
// BesideBand. branchOnX settles the edges beside p in x first, which pays
// where the edges beside p come in long stretches (a loop's lines walked one
// by one); without it no branch depends on x, where it would be a guess (the
// edges of a run whose box holds p).
template <bool branchOnX>
inline bool CrossLineStep(const CVec2d& a, const CVec2d& b, const CVec2d& p, double tol, int& winding) {
  if (branchOnX) {
    if (p.x > std::max(a.x, b.x) + tol) return false;
    if (p.x < std::min(a.x, b.x) - tol) {
      const bool up = b.y > p.y;
      winding += (a.y > p.y) != up ? (up ? 1 : -1) : 0;
      return false;
    }
  }
  const CVec2d ab = b - a, ap = p - a;
  const double l = ab.x * ap.y, r = ab.y * ap.x, det = l - r;
  // At tolerance 0 only a zero determinant gets here, and only the exact
  // sign can tell whether p lies on the edge.
  if (det * det <= tol * tol * ab.SqLength() && !BesideInX(a, b, p, tol) && NearSegment(ab, ap, det, p, b, tol) &&
      (tol > 0 || ExactOrientation(a, b, p) == 0))
    return true;
  const bool up = b.y > p.y;
  if ((a.y > p.y) == up) return false;
  if (!OrientationCertain(l, r)) {
    const int side = ExactOrientation(a, b, p);
    // On the line of an edge across the ray's height is on the edge.
    if (side == 0 && !(tol > 0)) return true;
    winding += up ? side > 0 : -(side <= 0);
    return false;
  }
  winding += static_cast<int>(det > 0) - static_cast<int>(!up);
  return false;
}

// What an arc adds to the crossing count of the ray from p (p taken as off
// the arc). Exact for the arc's centre, radius and box as they are: the disk
// by CircleSide, the chord by the orientation; the box holds the segment
// (the ends are rounded off the circle, so that near them it may not quite).
inline int ArcRayCrossing(const CArcEdge& e, const CVec2d& p) {
  const bool inDisk = e.box.Contains(p) && CircleSide(p, e.centre, e.radius) < 0;
  int winding = RayCrossing(e.a, e.b, p);
  if (e.full) return winding + (inDisk ? e.sign : 0);
  if (!inDisk) return winding;
  // On the chord's line p counts as right of it, except on a chord at the
  // ray's height: the chord's crossing takes p as just above its ends there,
  // and so must the segment.
  int side = Orientation(e.a, e.b, p);
  if (side == 0) side = e.a.y == e.b.y && e.b.x > e.a.x ? 1 : -1;
  if (e.sign > 0 ? side < 0 : side > 0) winding += e.sign;
  return winding;
}

// Whether p lies within tol of the arc. Exact contact (tol not above 0) is
// decided for the circle of the arc's centre and radius as they are: p is
// on the arc when it is one of the arc's ends, or lies on that circle
// exactly (CircleSide) and strictly on the arc's side of the chord. The ends
// themselves are rounded off the circle, so within a rounding of an end the
// chord decides.
inline bool OnArc(const CArcEdge& e, const CVec2d& p, double tol) {
  if (!e.box.Contains(p, tol)) return false;
  if (!(tol > 0)) {
    if (p == e.a || p == e.b) return true;
    if (CircleSide(p, e.centre, e.radius) != 0) return false;
    if (e.full) return true;
    const int side = Orientation(e.a, e.b, p);
    return e.sign > 0 ? side < 0 : side > 0;
  }
  const double d2 = p.SqDistance(e.centre);
  const double rin = std::max(e.radius - tol, 0.0), rout = e.radius + tol;
  if (d2 < rin * rin || d2 > rout * rout) return false;
  if (e.full || p.SqDistance(e.a) <= tol * tol || p.SqDistance(e.b) <= tol * tol) return true;
  const double d = std::sqrt(d2);
  if (!(d > 0)) return true;
  const CVec2d q = e.centre + (p - e.centre) * (e.radius / d);
  const double side = (e.b - e.a).Cross(q - e.a);
  return e.sign > 0 ? side < 0 : side > 0;
}

inline bool CrossArc(const CArcEdge& e, const CVec2d& p, double tol, int& winding) {
  if (OnArc(e, p, tol)) return true;
  winding += ArcRayCrossing(e, p);
  return false;
}

}  // namespace kora
