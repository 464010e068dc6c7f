#include <benchmark/benchmark.h>

#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "support/SegmentPairs.h"
#include "tova/IntersectFunc2d.h"

using kora::CLine2d;
using kora::CVec2d;

namespace {

using bench::NsPerPair;
using bench::SegmentPair;
using bench::SegmentPairs;
using bench::Tally;

void Library(size_t i, Tally& t) {
  const SegmentPair& p = SegmentPairs()[i];
  CVec2d p1, p2;
  if (TovaIntersectFunc2d::intersect(p.a, p.b, p.c, p.d, p1, p2, kora::g_DistEpsilon) != IntersectNone) {
    ++t.hits;
    t.sum += p1.x + p1.y;
  }
}

// The library's segment/segment intersect (tolerance, result code and the
// points) against Boost.Geometry intersects and the plain orientation test,
// with the kernel's segment routine beside it for the wrapper's own cost.
void BM_LibrarySegmentIntersect(benchmark::State& state) {
  const size_t n = SegmentPairs().size();
  const Tally tally = bench::RunOverPairs(state, Library);
  const double ours = NsPerPair(Library, n), kernel = NsPerPair(bench::KernelIntersect, n);
  const double plain = NsPerPair(bench::PlainIntersect, n), boost = NsPerPair(bench::BoostIntersects, n);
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
  const std::vector<CLine2d> lines = bench::PairLines(kCount);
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
  for (auto _ : state) benchmark::DoNotOptimize(NsPerPair(lineForm, kCount));
  const double line = NsPerPair(lineForm, kCount), coreNs = NsPerPair(core, kCount);
  const double kernel = NsPerPair(bench::KernelIntersect, kCount);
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
  const std::vector<CLine2d> lines = bench::FirstLines(kCount);
  const std::vector<kora::CArc2d> arcs = bench::RandomArcs(kCount, 4);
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
  for (auto _ : state) benchmark::DoNotOptimize(NsPerPair(library, kCount));
  Tally hits;
  for (size_t i = 0; i < kCount; ++i) library(i, hits);
  const double ours = NsPerPair(library, kCount), kernel = NsPerPair(records, kCount);
  state.counters["hits"] = hits.hits;
  state.counters["ours_ns"] = ours;
  state.counters["records_ns"] = kernel;
  state.counters["ours_per_records"] = ours / kernel;
}
BENCHMARK(BM_LibraryLineArcIntersect)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
