#pragma once
// Areas of planar Booleans by a computation independent of the region
// engine: every boundary curve is cut where the other operand's boundary
// crosses it or has a vertex on it (closed forms in long double, circles
// solved from the smaller one), each piece is kept or not by where its
// middle lies, and the Green integrals of the kept pieces are summed (a
// chord and its exact circular segment for arcs). Quadratic in the curves:
// for test-sized operands only.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/topology/Polygon.h"

namespace kora::test {

struct ReferenceAreas {
  double unite = 0, intersect = 0, subtract = 0;  // A ∪ B, A ∩ B, A − B
};

namespace reference {

using R = long double;
constexpr R kPi = 3.141592653589793238462643383279502884L;

struct P {
  R x, y;
  P operator+(const P& o) const { return {x + o.x, y + o.y}; }
  P operator-(const P& o) const { return {x - o.x, y - o.y}; }
  P operator*(R k) const { return {x * k, y * k}; }
  R Dot(const P& o) const { return x * o.x + y * o.y; }
  R Cross(const P& o) const { return x * o.y - y * o.x; }
  R Length() const { return std::hypot(x, y); }
};

// A line from p to q, or an arc of centre c and radius r from angle a0
// turning by sweep (signed); s in [0, 1] runs along it. An arc's ends are
// its curve's own end points as the engine has them (a huge radius places
// them only to its rounding): the circle is moved by the difference,
// shared out along the arc.
struct Curve {
  bool arc = false;
  P p, q, c;
  R r = 0, a0 = 0, sweep = 0;
  P OnCircle(R s) const {
    const R a = a0 + sweep * s;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  P At(R s) const {
    if (!arc) return p + (q - p) * s;
    return OnCircle(s) + (p - OnCircle(0)) * (1 - s) + (q - OnCircle(1)) * s;
  }
  P Tangent(R s) const {
    if (!arc) return q - p;
    const R a = a0 + sweep * s;
    return P{-std::sin(a), std::cos(a)} * sweep;
  }
  // Parameter of a point on (or next to) the curve; outside [0, 1] when off its range.
  R ParamOf(const P& x) const {
    if (!arc) return (x - p).Dot(q - p) / (q - p).Dot(q - p);
    R t = std::fmod((std::atan2(x.y - c.y, x.x - c.x) - a0) * (sweep > 0 ? 1 : -1), 2 * kPi);
    if (t < 0) t += 2 * kPi;
    const R span = std::fabs(sweep);
    // Just before the start counts as the start, not as a full turn on.
    if (t > span && (2 * kPi - t) * r < (t - span) * r) t -= 2 * kPi;
    return t / span;
  }
};

using Loops = std::vector<std::vector<Curve>>;

inline Loops FromPolygon(const CPolygon& polygon) {
  Loops loops;
  for (int i = 0; i < polygon.LoopCount(); ++i) {
    loops.emplace_back();
    const CLoop& loop = *polygon.GetLoop(i);
    for (int j = 0; j < loop.CoedgeCount(); ++j) {
      const CCurve2d& k = *loop.GetCurve(j);
      Curve c;
      c.p = {k.StartPoint().x, k.StartPoint().y};
      c.q = {k.EndPoint().x, k.EndPoint().y};
      if (const auto* a = dynamic_cast<const CArc2d*>(&k)) {
        c.arc = true;
        c.c = {a->Center().x, a->Center().y};
        c.r = a->Radius();
        c.a0 = a->StartAngle();
        c.sweep = a->ClockSign() * static_cast<R>(k.EndT() - k.StartT()) / c.r;
      }
      // A gap between curves counts as a straight piece, as in the engine's areas.
      if (!loops.back().empty() && (loops.back().back().q.x != c.p.x || loops.back().back().q.y != c.p.y))
        loops.back().push_back({false, loops.back().back().q, c.p, {0, 0}});
      loops.back().push_back(c);
    }
    auto& curves = loops.back();
    if (!curves.empty() && (curves.back().q.x != curves.front().p.x || curves.back().q.y != curves.front().p.y))
      curves.push_back({false, curves.back().q, curves.front().p, {0, 0}});
  }
  return loops;
}

// Where two carriers meet: lines by Cramer's rule, circles from the nearer foot.
inline void CarrierPoints(const Curve& a, const Curve& b, std::vector<P>& out) {
  if (!a.arc && !b.arc) {
    const P u = a.q - a.p, v = b.q - b.p;
    const R den = u.Cross(v);
    if (den != 0) out.push_back(a.p + u * ((b.p - a.p).Cross(v) / den));
    return;
  }
  if (!a.arc || !b.arc) {
    const Curve& l = a.arc ? b : a;
    const Curve& k = a.arc ? a : b;
    const P u = (l.q - l.p) * (1 / (l.q - l.p).Length());
    const P foot = l.p + u * (k.c - l.p).Dot(u);
    const R h = (foot - k.c).Length(), half = std::sqrt(std::max<R>(0, (k.r - h) * (k.r + h)));
    out.push_back(foot - u * half);
    out.push_back(foot + u * half);
    return;
  }
  const bool aSmall = a.r <= b.r;
  const Curve& s = aSmall ? a : b;
  const Curve& l = aSmall ? b : a;
  const P d = l.c - s.c;
  const R dist = d.Length();
  if (dist == 0) return;
  const P u = d * (1 / dist), n{-u.y, u.x};
  const R x = ((dist - l.r) * (dist + l.r) + s.r * s.r) / (2 * dist);
  const R y = std::sqrt(std::max<R>(0, (s.r - x) * (s.r + x)));
  out.push_back(s.c + u * x + n * y);
  out.push_back(s.c + u * x - n * y);
}

inline R Distance(const Curve& c, const P& x) {
  const R s = std::min<R>(1, std::max<R>(0, c.ParamOf(x)));
  if (c.arc && s > 0 && s < 1) return std::fabs((x - c.c).Length() - c.r);
  return (c.At(s) - x).Length();
}

// Winding number of the loops round x: the chords' crossings of a ray,
// and each arc's circular segment when x lies in it.
inline int Winding(const Loops& loops, const P& x) {
  int w = 0;
  for (const auto& loop : loops)
    for (const Curve& c : loop) {
      const P a = c.At(0), b = c.At(1);
      if (a.y <= x.y) {
        if (b.y > x.y && (b - a).Cross(x - a) > 0) ++w;
      } else if (b.y <= x.y && (b - a).Cross(x - a) < 0) {
        --w;
      }
      if (!c.arc || (x - c.c).Length() >= c.r) continue;
      const bool full = std::fabs(c.sweep) >= 2 * kPi - 1e-12L;
      const P mid = c.At(0.5);
      if (full || ((b - a).Cross(mid - a) > 0) == ((b - a).Cross(x - a) > 0)) w += c.sweep > 0 ? 1 : -1;
    }
  return w;
}

// Green's integral ½∮(x dy − y dx) over a piece: its chord and, for an
// arc, the exact segment ½r²(θ − sin θ) (by its series where θ is small).
inline R Green(const Curve& c, R s0, R s1) {
  const P a = c.At(s0), b = c.At(s1);
  R g = 0.5L * a.Cross(b);
  if (c.arc) {
    const R t = c.sweep * (s1 - s0), t2 = t * t;
    const R cut = std::fabs(t) < 1e-3L ? t * t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42)) : t - std::sin(t);
    g += 0.5L * c.r * c.r * cut;
  }
  return g;
}

enum Where { kIn, kOut, kOnSame, kOnOpposite };

// Sums Green's integral over the pieces of a's curves, by where they lie against b.
inline void Pieces(const Loops& a, const Loops& b, R tol, R sums[4]) {
  std::vector<P> points;
  std::vector<R> cuts;
  for (const auto& loop : a)
    for (const Curve& c : loop) {
      cuts.assign({0, 1});
      for (const auto& other : b)
        for (const Curve& d : other) {
          points.clear();
          CarrierPoints(c, d, points);
          points.push_back(d.At(0));
          for (const P& x : points) {
            const R s = c.ParamOf(x);
            if (s > 0 && s < 1 && Distance(c, x) <= tol && Distance(d, x) <= tol) cuts.push_back(s);
          }
        }
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 1; i < cuts.size(); ++i) {
        const R m = 0.5L * (cuts[i - 1] + cuts[i]);
        const P x = c.At(m);
        Where where = Winding(b, x) != 0 ? kIn : kOut;
        for (const auto& other : b)
          for (const Curve& d : other)
            if (Distance(d, x) <= tol) {
              const R s = std::min<R>(1, std::max<R>(0, d.ParamOf(x)));
              where = d.Tangent(s).Dot(c.Tangent(m)) > 0 ? kOnSame : kOnOpposite;
            }
        sums[where] += Green(c, cuts[i - 1], cuts[i]);
      }
    }
}

}  // namespace reference

// Curves within tol of each other count as coincident.
inline ReferenceAreas ReferenceBooleanAreas(const CPolygon& a, const CPolygon& b, double tol = 1e-6) {
  using namespace reference;
  const Loops la = FromPolygon(a), lb = FromPolygon(b);
  R ofA[4] = {0, 0, 0, 0}, ofB[4] = {0, 0, 0, 0};
  Pieces(la, lb, tol, ofA);
  Pieces(lb, la, tol, ofB);
  ReferenceAreas areas;
  areas.unite = static_cast<double>(ofA[kOut] + ofB[kOut] + ofA[kOnSame]);
  areas.intersect = static_cast<double>(ofA[kIn] + ofB[kIn] + ofA[kOnSame]);
  areas.subtract = static_cast<double>(ofA[kOut] - ofB[kIn] + ofA[kOnOpposite]);
  return areas;
}

}  // namespace kora::test
