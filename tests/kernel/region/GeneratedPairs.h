#pragma once
// Seeded operand pairs for the Boolean checks, of the kinds that have found
// faults: overlapping, holed, sharing an edge, touching at a vertex,
// nested, disjoint, tiny arcs, nearly flat arcs, nearly collinear edges,
// identical operands, concentric arcs, and a near-touching pair turned.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kernel/region/RegionFixtures.h"
#include "kora/values/Pi.h"

namespace kora::test {

enum PairKind {
  kOverlapping,
  kHoled,
  kSharedEdge,
  kTouchingVertex,
  kNested,
  kDisjoint,
  kTinyArcs,
  kFlatArcs,
  kNearlyCollinear,
  kIdentical,
  kConcentricArcs,
  kNearTouchingTurned,
  kPairKinds
};

// Whether the pair's features come within the tolerance of each other, so
// that areas agree only to about the tolerance times the perimeter.
inline bool NearTolerance(int kind) {
  return kind == kNearlyCollinear || kind == kNearTouchingTurned || kind == kTinyArcs;
}

namespace generated {

using bench::SplitMix64;

// Vertices round a centre at increasing angles, some edges bulging as arcs
// of a bulge the given fraction (from lo to hi) of their chord.
inline std::vector<V> Star(SplitMix64& rng, double cx, double cy, double r, int n, double arcShare,
                           double lo = 0.04, double hi = 0.16) {
  std::vector<V> vs;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * (i + 0.7 * rng.Uni()) / n, rr = r * (0.6 + 0.4 * rng.Uni());
    vs.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a), 0});
  }
  for (int i = 0; i < n; ++i) {
    if (rng.Uni() >= arcShare) continue;
    const V& b = vs[(i + 1) % n];
    const double chord = std::hypot(b.x - vs[i].x, b.y - vs[i].y);
    vs[i].bulge = chord * rng.Uniform(lo, hi) * (rng.Uni() < 0.5 ? -1 : 1);
  }
  return vs;
}

// Some vertices followed by a tiny arc edge to a point just beyond them.
inline std::vector<V> WithTinyArcs(SplitMix64& rng, const std::vector<V>& vs) {
  std::vector<V> out;
  for (size_t i = 0; i < vs.size(); ++i) {
    out.push_back(vs[i]);
    if (rng.Uni() < 0.5) continue;
    const V& b = vs[(i + 1) % vs.size()];
    const double chord = std::hypot(b.x - vs[i].x, b.y - vs[i].y), len = std::pow(10.0, rng.Uniform(-5, -3));
    out.back().bulge = len * rng.Uniform(0.05, 0.4) * (rng.Uni() < 0.5 ? -1 : 1);
    out.push_back({vs[i].x + (b.x - vs[i].x) * len / chord, vs[i].y + (b.y - vs[i].y) * len / chord, 0});
  }
  return out;
}

inline CRefPtr<CPolygon> Valid(CRefPtr<CPolygon> p) { return p && p->IsValid() ? p : nullptr; }

inline CLoop* Sector(double cx, double cy, double r0, double r1, double a0, double a1) {
  CLoop* loop = new CLoop;
  const CVec2d c(cx, cy);
  const auto at = [&](double r, double a) { return c + CVec2d(std::cos(a), std::sin(a)) * r; };
  loop->AddCurve(new CArc2d(c, r1, a0, a1, 1));
  loop->AddCurve(new CLine2d(at(r1, a1), at(r0, a1)));
  loop->AddCurve(new CArc2d(c, r0, a1, a0, -1));
  loop->AddCurve(new CLine2d(at(r0, a0), at(r1, a0)));
  return loop;
}

}  // namespace generated

// Pair number k of a kind; the same k gives the same pair on every run.
inline std::pair<CRefPtr<CPolygon>, CRefPtr<CPolygon>> GeneratedPair(int kind, int k) {
  using namespace generated;
  SplitMix64 rng{static_cast<std::uint64_t>(1000 + 97 * kind + 7919 * k)};
  for (;;) {
    const bool flat = kind == kFlatArcs;
    std::vector<V> av = Star(rng, 0, 0, 1, 5 + static_cast<int>(rng.Uni() * 8), flat ? 0.7 : 0.4, flat ? 1e-10 : 0.04,
                             flat ? 1e-6 : 0.16);
    if (kind == kTinyArcs) av = WithTinyArcs(rng, av);
    CRefPtr<CPolygon> a = Valid(Region({Loop(av)}));
    CRefPtr<CPolygon> b;
    if (!a) continue;
    switch (kind) {
      case kHoled:
        a = Valid(Region({Loop(av), Hole(Loop(Star(rng, 0, 0, 0.3, 5, 0.3)))}));
        b = Valid(Region({Loop(Star(rng, 0.5, 0.1, 0.8, 7, 0.4)), Hole(Loop(Star(rng, 0.5, 0.1, 0.25, 4, 0.3)))}));
        break;
      case kSharedEdge: {  // b built outward on an edge of a
        const V& p = av[0];
        const V& q = av[1];
        const double h = 0.3 + 0.5 * rng.Uni(), nx = (q.y - p.y), ny = -(q.x - p.x);
        b = Valid(Region({Loop({{q.x, q.y}, {p.x, p.y}, {p.x + h * nx, p.y + h * ny}, {q.x + h * nx, q.y + h * ny}})}));
        if (p.bulge != 0) b = nullptr;
        break;
      }
      case kTouchingVertex: {  // from outside
        std::vector<V> bv = Star(rng, 0, 0, 0.7, 5, 0.3);
        const double dx = 1.7 * av[0].x - bv[2].x, dy = 1.7 * av[0].y - bv[2].y;
        for (V& v : bv) v.x += dx, v.y += dy;
        bv[2].x = av[0].x;
        bv[2].y = av[0].y;
        b = Valid(Region({Loop(bv)}));
        break;
      }
      case kNested: {  // a smaller copy inside
        std::vector<V> bv = av;
        for (V& v : bv) v.x *= 0.5, v.y *= 0.5, v.bulge *= 0.5;
        b = Valid(Region({Loop(bv)}));
        break;
      }
      case kDisjoint:
        b = Valid(Region({Loop(Star(rng, 3, 0.5, 1, 6, 0.4))}));
        break;
      case kTinyArcs:
        b = Valid(Region({Loop(WithTinyArcs(rng, Star(rng, 0.3 + 0.6 * rng.Uni(), 0.5 * rng.Uni() - 0.25, 0.9, 6, 0.4)))}));
        break;
      case kFlatArcs:
        b = Valid(Region({Loop(Star(rng, 0.3 + 0.6 * rng.Uni(), 0.5 * rng.Uni() - 0.25, 0.9, 6, 0.7, 1e-10, 1e-6))}));
        break;
      case kNearlyCollinear: {  // a copy moved within the tolerance, or (lines only) a few times it
        const bool within = rng.Uni() < 0.5;
        const double d = within ? std::pow(10.0, rng.Uniform(-9, -6.5)) : std::pow(10.0, rng.Uniform(-5.7, -4.5));
        const double angle = rng.Uniform(0, 2 * kPi);
        if (!within) {
          for (V& v : av) v.bulge = 0;
          a = Valid(Region({Loop(av)}));
          if (!a) continue;
        }
        b = Valid(a->Clone());
        if (b) b->Move({d * std::cos(angle), d * std::sin(angle)});
        break;
      }
      case kIdentical:
        b = Valid(a->Clone());
        break;
      case kConcentricArcs: {
        const double r[4] = {0.5, 0.8, 1.0, 1.3};
        const int i = static_cast<int>(rng.Uni() * 3), j = static_cast<int>(rng.Uni() * 3);
        const double a0 = rng.Uniform(0, 3), b0 = a0 + rng.Uniform(-1, 1);
        a = Valid(Region({generated::Sector(0, 0, r[i], r[i + 1], a0, a0 + rng.Uniform(0.5, 2.5))}));
        b = Valid(Region({generated::Sector(0, 0, r[j], r[j + 1] + (rng.Uni() < 0.5 ? 0 : 0.1), b0,
                                            b0 + rng.Uniform(0.5, 2.5))}));
        break;
      }
      case kNearTouchingTurned: {  // a rectangle about the tolerance above a square (not at it: a knife edge)
        const double gaps[4] = {0.5e-6, 0.9e-6, 1.1e-6, 2e-6};
        const double gap = gaps[static_cast<int>(rng.Uni() * 4)], x0 = rng.Uniform(-1.5, 0.5);
        const double angle = rng.Uniform(-kPi, kPi);
        const CVec2d centre(rng.Uniform(-5, 5), rng.Uniform(-5, 5));
        a = Region({Rect(0, 0, 1, 1)});
        b = Region({Rect(x0, 1 + gap, x0 + 2, 2 + gap)});
        a->Rotate(centre, angle);
        b->Rotate(centre, angle);
        a = Valid(a);
        b = Valid(b);
        break;
      }
      default:  // overlapping
        b = Valid(Region({Loop(Star(rng, 0.3 + 0.6 * rng.Uni(), 0.5 * rng.Uni() - 0.25, 0.9, 6, 0.4))}));
        break;
    }
    if (a && b) return {a, b};
  }
}

}  // namespace kora::test
