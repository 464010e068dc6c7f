#pragma once
#include <algorithm>
#include <cmath>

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

// An arc seen as its chord from a to b plus the circular segment between
// chord and arc (turning with sign s, +1 counter-clockwise): the arc winds
// about p as the chord does, plus s when p lies in that segment. A full
// circle has no chord and winds s about the points of its disk.
struct CArcEdge {
  CVec2d a, b, centre;
  double radius = 0;
  int sign = 1;
  bool full = false;
  CBox2d box;
};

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
  if (det * det <= tol * tol * ab.SqLength() && !BesideInX(a, b, p, tol) && NearSegment(ab, ap, det, p, b, tol))
    return true;
  const bool up = b.y > p.y;
  if ((a.y > p.y) == up) return false;
  if (!OrientationCertain(l, r)) {
    const int side = ExactOrientation(a, b, p);
    winding += up ? side > 0 : -(side <= 0);
    return false;
  }
  winding += static_cast<int>(det > 0) - static_cast<int>(!up);
  return false;
}

// What an arc adds to the crossing count of the ray from p (p taken as off
// the arc).
inline int ArcRayCrossing(const CArcEdge& e, const CVec2d& p) {
  const bool inDisk = e.box.Contains(p) && p.SqDistance(e.centre) < e.radius * e.radius;
  if (e.full) return inDisk ? e.sign : 0;
  int winding = RayCrossing(e.a, e.b, p);
  // On the chord itself p counts as right of it, as in the chord's own crossing.
  if (inDisk) {
    const bool left = Orientation(e.a, e.b, p) > 0;
    if (e.sign > 0 ? !left : left) winding += e.sign;
  }
  return winding;
}

inline bool CrossArc(const CArcEdge& e, const CVec2d& p, double tol, int& winding) {
  if (e.box.Contains(p, tol)) {
    const double d2 = p.SqDistance(e.centre);
    const double rin = std::max(e.radius - tol, 0.0), rout = e.radius + tol;
    if (d2 >= rin * rin && d2 <= rout * rout) {
      if (e.full || p.SqDistance(e.a) <= tol * tol || p.SqDistance(e.b) <= tol * tol) return true;
      const double d = std::sqrt(d2);
      if (!(d > 0)) return true;
      const CVec2d q = e.centre + (p - e.centre) * (e.radius / d);
      const double side = (e.b - e.a).Cross(q - e.a);
      if (e.sign > 0 ? side < 0 : side > 0) return true;
    }
  }
  winding += ArcRayCrossing(e, p);
  return false;
}

}  // namespace kora
