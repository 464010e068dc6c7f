// pointPolyPosition, the library's wrapper (the calling thread's judge, reset
// to its default tolerance on every call), next to the kernel judge called
// directly, on the star workload: star(N, 1), 1e6 query points from seed 2
// in the star's box. With the grid index (the default after a few queries)
// and on the plain path (the first 1e5 queries). Counters: ns per query for
// each, ratio = wrapper over judge, and the inside count of the wrapper
// (which must equal the judge's: "agree" is 1 when every answer matched).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "kora/core/RefPtr.h"
#include "foundation/ThreadOperators.h"
#include "kora/query/PositionJudge.h"
#include "support/Measure.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"
#include "tova/PositionFunc2d.h"

using namespace kora;

namespace {

constexpr int kQueries = 1000000;
constexpr int kPlainQueries = 100000;

// Nanoseconds per query of f over the first count queries in one pass.
template <class F>
double NsPerQuery(const F& f, const std::vector<CVec2d>& queries, int count) {
  const auto pass = [&] {
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(f(queries[i]));
  };
  return bench::BestSeconds(pass, 1) * 1e9 / count;
}

// state.range(0): the star's vertex count; state.range(1): 1 with the grid index, 0 plain.
void BM_PointPolyPosition(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool indexed = state.range(1) != 0;
  const std::vector<CVec2d> pts = bench::Star(n, 1);
  const CRefPtr<CPolygon> star = bench::LinePolygon(pts);
  const std::vector<CVec2d> queries = bench::PointsInBox(pts, kQueries, 2);
  const int count = indexed ? kQueries : kPlainQueries;

  CPositionJudge judge;
  const int threshold = indexed ? 8 : -1;
  judge.SetIndexThreshold(threshold);
  tova::detail::threadPositionJudge()->SetIndexThreshold(threshold);
  tova::detail::threadPositionJudge()->ClearCache();

  auto wrapper = [&](const CVec2d& q) { return TovaPositionFunc2d::pointPolyPosition(q, star, g_DistEpsilon); };
  auto direct = [&](const CVec2d& q) { return judge.GetPointPolygonPosition(q, star, g_DistEpsilon); };

  int inside = 0;
  bool agree = true;
  for (int i = 0; i < count; ++i) {
    const ValuePosition code = wrapper(queries[i]);
    inside += code == kPosInside;
    agree = agree && code == direct(queries[i]);
  }
  for (auto _ : state)
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(wrapper(queries[i]));
  state.SetItemsProcessed(state.iterations() * count);

  // Alternating passes, the best of each: the machine's noise falls on both alike.
  double wrapperNs = 1e300, judgeNs = 1e300;
  for (int round = 0; round < 5; ++round) {
    wrapperNs = std::min(wrapperNs, NsPerQuery(wrapper, queries, count));
    judgeNs = std::min(judgeNs, NsPerQuery(direct, queries, count));
  }
  state.counters["wrapper_ns"] = wrapperNs;
  state.counters["judge_ns"] = judgeNs;
  state.counters["ratio"] = wrapperNs / judgeNs;
  state.counters["inside"] = inside;
  state.counters["agree"] = agree ? 1 : 0;
  tova::detail::threadPositionJudge()->SetIndexThreshold(8);
}
BENCHMARK(BM_PointPolyPosition)
    ->ArgsProduct({{16, 256, 4096}, {1, 0}})
    ->ArgNames({"N", "indexed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_ThreadPositionJudgeAccess(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tova::detail::threadPositionJudge());
}
BENCHMARK(BM_ThreadPositionJudgeAccess);
}  // namespace
