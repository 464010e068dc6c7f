#pragma once
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <cstdint>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/SegmentIntersect.h"
#include "kora/values/Pi.h"
#include "Measure.h"
#include "SplitMix64.h"

namespace bench {

struct SegmentPair {
  kora::CVec2d a, b, c, d;
};

// The segment workload: seed 3, a million pairs of segments in the unit
// square, coordinates drawn in the order a.x a.y b.x b.y c.x c.y d.x d.y.
inline const std::vector<SegmentPair>& SegmentPairs() {
  static const std::vector<SegmentPair> pairs = [] {
    SplitMix64 rng{3};
    std::vector<SegmentPair> v(1000000);
    for (SegmentPair& p : v)
      for (kora::CVec2d* q : {&p.a, &p.b, &p.c, &p.d}) {
        q->x = rng.Uni();
        q->y = rng.Uni();
      }
    return v;
  }();
  return pairs;
}

// The first n pairs' segments as lines: a–b, c–d, a–b, ...
inline std::vector<kora::CLine2d> PairLines(size_t n) {
  std::vector<kora::CLine2d> lines;
  lines.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    lines.emplace_back(SegmentPairs()[i].a, SegmentPairs()[i].b);
    lines.emplace_back(SegmentPairs()[i].c, SegmentPairs()[i].d);
  }
  return lines;
}

// The first segment of each of the first n pairs.
inline std::vector<kora::CLine2d> FirstLines(size_t n) {
  std::vector<kora::CLine2d> lines;
  lines.reserve(n);
  for (size_t i = 0; i < n; ++i) lines.emplace_back(SegmentPairs()[i].a, SegmentPairs()[i].b);
  return lines;
}

// Random arcs: centre in the unit square, radius 0.1 to 0.5, a sweep of up
// to a full turn either way.
inline std::vector<kora::CArc2d> RandomArcs(size_t n, std::uint64_t seed) {
  using kora::kPi;
  SplitMix64 rng{seed};
  std::vector<kora::CArc2d> arcs;
  arcs.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const kora::CVec2d c(rng.Uni(), rng.Uni());
    const double r = 0.1 + 0.4 * rng.Uni(), a0 = 2 * kPi * rng.Uni(), sweep = 2 * kPi * rng.Uni();
    arcs.emplace_back(c, r, a0, a0 + sweep, rng.Uni() < 0.5 ? 1 : -1);
  }
  return arcs;
}

// What a run over the pairs found: the meetings and the sum of x + y over their points.
struct Tally {
  int hits = 0;
  double sum = 0;
};

// Nanoseconds per call of f(i, tally) over the first n pairs, the best of three rounds.
template <class F>
double NsPerPair(const F& f, size_t n) {
  return BestSeconds([&] {
           Tally tally;
           for (size_t i = 0; i < n; ++i) f(i, tally);
           benchmark::DoNotOptimize(tally);
         }) *
         1e9 / n;
}

// Runs f(i, tally) over every pair under the benchmark loop; the last run's tally.
template <class F>
Tally RunOverPairs(benchmark::State& state, const F& f) {
  const size_t n = SegmentPairs().size();
  Tally tally;
  for (auto _ : state) {
    tally = {};
    for (size_t i = 0; i < n; ++i) f(i, tally);
    benchmark::DoNotOptimize(tally);
  }
  state.SetItemsProcessed(state.iterations() * n);
  return tally;
}

// The kernel's segment routine, tolerance included, the point computed.
inline void KernelIntersect(size_t i, Tally& t) {
  const SegmentPair& p = SegmentPairs()[i];
  kora::CSegmentContact c;
  if (kora::IntersectSegments(p.a, p.b, p.c, p.d, kora::g_DistEpsilon, c) != kora::kSegmentsApart) {
    ++t.hits;
    t.sum += c.point.x + c.point.y;
  }
}

// The plain orientation test with the point, no tolerance: the workload's reference figures.
inline void PlainIntersect(size_t i, Tally& t) {
  const SegmentPair& p = SegmentPairs()[i];
  const auto orient = [](const kora::CVec2d& o, const kora::CVec2d& q, const kora::CVec2d& r) {
    return (q - o).Cross(r - o);
  };
  const double o1 = orient(p.a, p.b, p.c), o2 = orient(p.a, p.b, p.d);
  if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0)) return;
  const double o3 = orient(p.c, p.d, p.a), o4 = orient(p.c, p.d, p.b);
  if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0)) return;
  const kora::CVec2d x = p.a + (p.b - p.a) * (o3 / (o3 - o4));
  ++t.hits;
  t.sum += x.x + x.y;
}

// Boost.Geometry's intersects on the pair; it gives no point.
inline void BoostIntersects(size_t i, Tally& t) {
  namespace bg = boost::geometry;
  using BPoint = bg::model::d2::point_xy<double>;
  using BSegment = bg::model::segment<BPoint>;
  const SegmentPair& p = SegmentPairs()[i];
  const BSegment s1(BPoint(p.a.x, p.a.y), BPoint(p.b.x, p.b.y)), s2(BPoint(p.c.x, p.c.y), BPoint(p.d.x, p.d.y));
  t.hits += bg::intersects(s1, s2);
}

}  // namespace bench
