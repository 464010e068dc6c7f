#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <chrono>
#include <cstdint>
#include <vector>

#include "curves/Arc2d.h"
#include "curves/Line2d.h"
#include "query/CurvCurvIntersector.h"
#include "query/SegmentIntersect.h"
#include "tova/IntersectFunc2d.h"

using kora::CLine2d;
using kora::CVec2d;

namespace {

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

// Seed 3, a million pairs of segments in the unit square, coordinates drawn
// in the order a.x a.y b.x b.y c.x c.y d.x d.y.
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

// Nanoseconds per call of f(i, tally) over n calls, the best of three rounds.
template <class F>
double NsPerCall(const F& f, size_t n) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < n; ++i) f(i, tally);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(tally);
    best = std::min(best, elapsed.count() / n);
  }
  return best;
}

void Library(size_t i, Tally& t) {
  const Pair& p = Pairs()[i];
  CVec2d p1, p2;
  if (TovaIntersectFunc2d::intersect(p.a, p.b, p.c, p.d, p1, p2, kora::g_DistEpsilon) != IntersectNone) {
    ++t.hits;
    t.sum += p1.x + p1.y;
  }
}

void Kernel(size_t i, Tally& t) {
  const Pair& p = Pairs()[i];
  kora::CSegmentContact c;
  if (kora::IntersectSegments(p.a, p.b, p.c, p.d, kora::g_DistEpsilon, c) != kora::kSegmentsApart) {
    ++t.hits;
    t.sum += c.point.x + c.point.y;
  }
}

double Orient(const CVec2d& p, const CVec2d& q, const CVec2d& r) { return (q - p).Cross(r - p); }

// The plain orientation test with the point, no tolerance.
void Plain(size_t i, Tally& t) {
  const Pair& p = Pairs()[i];
  const double o1 = Orient(p.a, p.b, p.c), o2 = Orient(p.a, p.b, p.d);
  if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0)) return;
  const double o3 = Orient(p.c, p.d, p.a), o4 = Orient(p.c, p.d, p.b);
  if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0)) return;
  const CVec2d x = p.a + (p.b - p.a) * (o3 / (o3 - o4));
  ++t.hits;
  t.sum += x.x + x.y;
}

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

void Boost(size_t i, Tally& t) {
  const Pair& p = Pairs()[i];
  const BSegment s1(BPoint(p.a.x, p.a.y), BPoint(p.b.x, p.b.y)), s2(BPoint(p.c.x, p.c.y), BPoint(p.d.x, p.d.y));
  t.hits += bg::intersects(s1, s2);
}

// The library's segment/segment intersect (tolerance, result code and the
// points) against Boost.Geometry intersects and the plain orientation test,
// with the kernel's segment routine beside it for the wrapper's own cost.
void BM_LibrarySegmentIntersect(benchmark::State& state) {
  const size_t n = Pairs().size();
  Tally tally;
  for (auto _ : state) {
    tally = {};
    for (size_t i = 0; i < n; ++i) Library(i, tally);
    benchmark::DoNotOptimize(tally);
  }
  state.SetItemsProcessed(state.iterations() * n);
  const double ours = NsPerCall(Library, n), kernel = NsPerCall(Kernel, n);
  const double plain = NsPerCall(Plain, n), boost = NsPerCall(Boost, n);
  state.counters["hits"] = tally.hits;
  state.counters["sum_xy"] = tally.sum;
  state.counters["ours_ns"] = ours;
  state.counters["kernel_ns"] = kernel;
  state.counters["boost_ns"] = boost;
  state.counters["plain_ns"] = plain;
  state.counters["ours_per_boost"] = ours / boost;
  state.counters["ours_per_plain"] = ours / plain;
  state.counters["ours_per_kernel"] = ours / kernel;
}
BENCHMARK(BM_LibrarySegmentIntersect)->Unit(benchmark::kMillisecond);

// The same pairs as kernel lines through the curve overloads: the line form
// and the core with its output vector (cleared, so it allocates only once).
void BM_LibraryLineIntersect(benchmark::State& state) {
  constexpr size_t kCount = 200000;
  std::vector<CLine2d> lines;
  lines.reserve(2 * kCount);
  for (size_t i = 0; i < kCount; ++i) {
    lines.emplace_back(Pairs()[i].a, Pairs()[i].b);
    lines.emplace_back(Pairs()[i].c, Pairs()[i].d);
  }
  const auto lineForm = [&](size_t i, Tally& t) {
    CVec2d p1, p2;
    t.hits += TovaIntersectFunc2d::intersect(&lines[2 * i], &lines[2 * i + 1], p1, p2, kora::g_DistEpsilon) != 0;
  };
  std::vector<CVec2d> out;
  const auto core = [&](size_t i, Tally& t) {
    out.clear();
    const kora::CCurve2d *a = &lines[2 * i], *b = &lines[2 * i + 1];
    t.hits += TovaIntersectFunc2d::intersect(a, b, out, kora::g_DistEpsilon) != 0;
  };
  for (auto _ : state) benchmark::DoNotOptimize(NsPerCall(lineForm, kCount));
  const double line = NsPerCall(lineForm, kCount), coreNs = NsPerCall(core, kCount);
  const double kernel = NsPerCall(Kernel, kCount);
  state.counters["line_form_ns"] = line;
  state.counters["core_ns"] = coreNs;
  state.counters["kernel_ns"] = kernel;
  state.counters["line_form_per_kernel"] = line / kernel;
  state.counters["core_per_kernel"] = coreNs / kernel;
}
BENCHMARK(BM_LibraryLineIntersect)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lines of the workload against random arcs (centre in the unit square,
// radius 0.1 to 0.5, a sweep of up to a full turn either way, seed 4): the
// library's line/arc intersect, which allocates nothing, against the kernel's
// record list, which allocates a record per meeting.
void BM_LibraryLineArcIntersect(benchmark::State& state) {
  constexpr size_t kCount = 100000;
  constexpr double kTwoPi = 6.283185307179586;
  SplitMix64 rng{4};
  std::vector<CLine2d> lines;
  std::vector<kora::CArc2d> arcs;
  lines.reserve(kCount);
  arcs.reserve(kCount);
  for (size_t i = 0; i < kCount; ++i) {
    lines.emplace_back(Pairs()[i].a, Pairs()[i].b);
    const CVec2d c(rng.Uni(), rng.Uni());
    const double r = 0.1 + 0.4 * rng.Uni(), a0 = kTwoPi * rng.Uni(), sweep = kTwoPi * rng.Uni();
    arcs.emplace_back(c, r, a0, a0 + sweep, rng.Uni() < 0.5 ? 1 : -1);
  }
  const auto library = [&](size_t i, Tally& t) {
    CVec2d p1, p2;
    t.hits += TovaIntersectFunc2d::intersect(&lines[i], &arcs[i], p1, p2, kora::g_DistEpsilon) != IntersectNone;
  };
  kora::CCurvCurvIntersector intersector;
  const auto records = [&](size_t i, Tally& t) {
    kora::CCurvCurvInt* list = nullptr;
    t.hits += intersector.Intersect(&lines[i], &arcs[i], &list) > 0;
    kora::CCurvCurvIntersector::ClearCurvCurvInt(list);
  };
  for (auto _ : state) benchmark::DoNotOptimize(NsPerCall(library, kCount));
  Tally hits;
  for (size_t i = 0; i < kCount; ++i) library(i, hits);
  const double ours = NsPerCall(library, kCount), kernel = NsPerCall(records, kCount);
  state.counters["hits"] = hits.hits;
  state.counters["ours_ns"] = ours;
  state.counters["records_ns"] = kernel;
  state.counters["ours_per_records"] = ours / kernel;
}
BENCHMARK(BM_LibraryLineArcIntersect)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
