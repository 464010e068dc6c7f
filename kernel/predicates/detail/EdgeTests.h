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
  CLineEdge(const CVec2d& a_, const CVec2d& b_) : ylo(std::min(a_.y, b_.y)), yhi(std::max(a_.y, b_.y)), a(a_), b(b_) {}
  // The y range first: most edges are dismissed by it alone.
  double ylo = 0, yhi = 0;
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

// Adds the crossing of edge to winding; true (winding untouched) when p lies
// within tol of the edge. RayCrossing's rule fused with the boundary test,
// one product for both and its plain sign (p lies farther than tol from the
// edge then): the plain point path stays this specialised copy because
// calling the rule after the boundary test cost it about a third more at
// 4096 edges.
inline bool CrossLine(const CLineEdge& e, const CVec2d& p, double tol, int& winding) {
  if (p.y < e.ylo - tol || p.y > e.yhi + tol) return false;
  const double xhi = std::max(e.a.x, e.b.x);
  if (p.x > xhi + tol) return false;
  const bool up = e.b.y > p.y, straddle = (e.a.y > p.y) != up;
  if (p.x < std::min(e.a.x, e.b.x) - tol) {
    if (straddle) winding += up ? 1 : -1;
    return false;
  }
  const CVec2d ab = e.b - e.a, ap = p - e.a;
  const double cross = ab.Cross(ap);
  if (NearSegment(ab, ap, cross, p, e.b, tol)) return true;
  if (straddle) {
    if (up && cross > 0) ++winding;
    if (!up && cross <= 0) --winding;
  }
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
