#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "curves/Arc2d.h"
#include "curves/Line2d.h"
#include "query/CurvCurvIntersector.h"
#include "query/CurveCrossing.h"
#include "query/SegmentIntersect.h"

using namespace kora;

namespace {

constexpr double kPi = 3.141592653589793;

struct SplitMix64 {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uni() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
};

struct Pair {
  CVec2d a, b, c, d;
};

// The segment workload: seed 3, a million pairs of segments in the unit
// square, coordinates drawn in the order a.x a.y b.x b.y c.x c.y d.x d.y.
const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = [] {
    SplitMix64 rng{3};
    std::vector<Pair> v(1000000);
    for (Pair& p : v)
      for (CVec2d* q : {&p.a, &p.b, &p.c, &p.d}) {
        q->x = rng.Uni();
        q->y = rng.Uni();
      }
    return v;
  }();
  return pairs;
}

struct Tally {
  int hits = 0;
  double sum = 0;
};

// Nanoseconds per pair of f over the first n pairs, the best of three rounds.
template <class F>
double NsPerPair(const F& f, size_t n) {
  const std::vector<Pair>& pairs = Pairs();
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < n; ++i) f(pairs[i], tally);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(tally);
    best = std::min(best, elapsed.count() / n);
  }
  return best;
}

void Ours(const Pair& p, Tally& t) {
  CSegmentContact c;
  const SegmentMeet m = IntersectSegments(p.a, p.b, p.c, p.d, g_DistEpsilon, c);
  if (m != kSegmentsApart) {
    ++t.hits;
    t.sum += c.point.x + c.point.y;
  }
}

double Orient(const CVec2d& p, const CVec2d& q, const CVec2d& r) { return (q - p).Cross(r - p); }

// The plain orientation test with the point, no tolerance.
void Plain(const Pair& p, Tally& t) {
  const double o1 = Orient(p.a, p.b, p.c), o2 = Orient(p.a, p.b, p.d);
  if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0)) return;
  const double o3 = Orient(p.c, p.d, p.a), o4 = Orient(p.c, p.d, p.b);
  if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0)) return;
  const double f = o3 / (o3 - o4);
  const CVec2d x = p.a + (p.b - p.a) * f;
  ++t.hits;
  t.sum += x.x + x.y;
}

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

void Boost(const Pair& p, Tally& t) {
  const BSegment s1(BPoint(p.a.x, p.a.y), BPoint(p.b.x, p.b.y)), s2(BPoint(p.c.x, p.c.y), BPoint(p.d.x, p.d.y));
  t.hits += bg::intersects(s1, s2);
}

// Segment/segment: ours (tolerance included, the point computed) against
// Boost.Geometry intersects and the plain orientation test, side by side.
void BM_SegmentIntersect(benchmark::State& state) {
  const std::vector<Pair>& pairs = Pairs();
  Tally tally;
  for (auto _ : state) {
    tally = {};
    for (const Pair& p : pairs) Ours(p, tally);
    benchmark::DoNotOptimize(tally);
  }
  state.SetItemsProcessed(state.iterations() * pairs.size());
  Tally exact;
  for (const Pair& p : pairs) Plain(p, exact);
  const double ours = NsPerPair(Ours, pairs.size()), plain = NsPerPair(Plain, pairs.size());
  const double boost = NsPerPair(Boost, pairs.size());
  state.counters["hits"] = tally.hits;
  state.counters["sum_xy"] = tally.sum;
  // Without a tolerance: the workload's reference figures.
  state.counters["plain_hits"] = exact.hits;
  state.counters["plain_sum_xy"] = exact.sum;
  state.counters["ours_ns"] = ours;
  state.counters["boost_ns"] = boost;
  state.counters["plain_ns"] = plain;
  state.counters["ours_per_boost"] = ours / boost;
  state.counters["ours_per_plain"] = ours / plain;
}
BENCHMARK(BM_SegmentIntersect)->Unit(benchmark::kMillisecond);

// The record list on kernel lines, against the segment routine alone: the
// cost of the lines' virtual calls and of allocating a record per hit.
void BM_LineLineRecords(benchmark::State& state) {
  constexpr size_t kCount = 100000;
  const std::vector<Pair>& pairs = Pairs();
  std::vector<CLine2d> lines;
  lines.reserve(2 * kCount);
  for (size_t i = 0; i < kCount; ++i) {
    lines.emplace_back(pairs[i].a, pairs[i].b);
    lines.emplace_back(pairs[i].c, pairs[i].d);
  }
  CCurvCurvIntersector x;
  const auto run = [&] {
    int hits = 0;
    for (size_t i = 0; i < kCount; ++i) {
      CCurvCurvInt* list = nullptr;
      hits += x.Intersect(&lines[2 * i], &lines[2 * i + 1], &list);
      CCurvCurvIntersector::ClearCurvCurvInt(list);
    }
    return hits;
  };
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = run());
  state.SetItemsProcessed(state.iterations() * kCount);
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run());
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count() / kCount);
  }
  const double lean = NsPerPair(Ours, kCount);
  state.counters["hits"] = hits;
  state.counters["records_ns"] = best;
  state.counters["lean_ns"] = lean;
  state.counters["records_per_lean"] = best / lean;
}
BENCHMARK(BM_LineLineRecords)->Unit(benchmark::kMillisecond);

// Random arcs (centre in the unit square, radius 0.1 to 0.5, a sweep of up
// to a full turn either way) and the segments of the workload.
std::vector<CArc2d> RandomArcs(size_t n, uint64_t seed) {
  SplitMix64 rng{seed};
  std::vector<CArc2d> arcs;
  arcs.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const CVec2d c(rng.Uni(), rng.Uni());
    const double r = 0.1 + 0.4 * rng.Uni(), a0 = 2 * kPi * rng.Uni(), sweep = 2 * kPi * rng.Uni();
    arcs.emplace_back(c, r, a0, a0 + sweep, rng.Uni() < 0.5 ? 1 : -1);
  }
  return arcs;
}

// Records (allocated per meeting, released at once) and the bare contacts
// into a reused vector, ns per pair.
template <class First, class Second>
void RunContacts(benchmark::State& state, const std::vector<First>& first, const std::vector<Second>& second) {
  std::vector<CCurveContact> contacts;
  CCurvCurvIntersector x;
  const size_t n = std::min(first.size(), second.size());
  const auto contactsRun = [&] {
    int hits = 0;
    for (size_t i = 0; i < n; ++i) {
      contacts.clear();
      hits += FindCurveContacts(first[i], second[i], g_DistEpsilon, contacts);
    }
    return hits;
  };
  const auto recordsRun = [&] {
    int hits = 0;
    for (size_t i = 0; i < n; ++i) {
      CCurvCurvInt* list = nullptr;
      hits += x.Intersect(&first[i], &second[i], &list);
      CCurvCurvIntersector::ClearCurvCurvInt(list);
    }
    return hits;
  };
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = recordsRun());
  state.SetItemsProcessed(state.iterations() * n);
  const auto time = [n](const auto& f) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(f());
      const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
      best = std::min(best, elapsed.count() / n);
    }
    return best;
  };
  state.counters["hits"] = hits;
  state.counters["records_ns"] = time(recordsRun);
  state.counters["contacts_ns"] = time(contactsRun);
}

std::vector<CLine2d> Lines(size_t n) {
  std::vector<CLine2d> lines;
  lines.reserve(n);
  for (size_t i = 0; i < n; ++i) lines.emplace_back(Pairs()[i].a, Pairs()[i].b);
  return lines;
}

void BM_LineArcIntersect(benchmark::State& state) {
  const std::vector<CLine2d> lines = Lines(100000);
  const std::vector<CArc2d> arcs = RandomArcs(100000, 5);
  RunContacts(state, lines, arcs);
}
BENCHMARK(BM_LineArcIntersect)->Unit(benchmark::kMillisecond);

void BM_ArcArcIntersect(benchmark::State& state) {
  RunContacts(state, RandomArcs(100000, 5), RandomArcs(100000, 6));
}
BENCHMARK(BM_ArcArcIntersect)->Unit(benchmark::kMillisecond);

}  // namespace
