// pointPolyPosition, the library's wrapper (the calling thread's judge, reset
// to its default tolerance on every call), next to the kernel judge called
// directly, on the star workload: star(N, 1), 1e6 query points from seed 2
// in the star's box. With the grid index (the default after a few queries)
// and on the plain path (the first 1e5 queries). Counters: ns per query for
// each, ratio = wrapper over judge, and the inside count of the wrapper
// (which must equal the judge's: "agree" is 1 when every answer matched).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/RefPtr.h"
#include "foundation/ThreadOperators.h"
#include "query/PositionJudge.h"
#include "topology/Polygon.h"
#include "tova/PositionFunc2d.h"

using namespace kora;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kQueries = 1000000;
constexpr int kPlainQueries = 100000;

struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uni() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

std::vector<CVec2d> Star(int n, std::uint64_t seed) {
  SplitMix64 rng{seed};
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double u1 = rng.Uni(), u2 = rng.Uni();
    const double a = 2 * kPi * (i + 0.2 * (u1 - 0.5)) / n;
    const double r = (i % 2 == 0 ? 1.0 : 0.5) * (1 + 0.05 * (u2 - 0.5));
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

std::vector<CVec2d> Queries(const std::vector<CVec2d>& star) {
  CBox2d box;
  for (const CVec2d& p : star) box.Extend(p);
  SplitMix64 rng{2};
  std::vector<CVec2d> q(kQueries);
  for (CVec2d& p : q) {
    const double u = rng.Uni(), v = rng.Uni();
    p = {box.min.x + u * box.Width(), box.min.y + v * box.Height()};
  }
  return q;
}

// Nanoseconds per query of f over the first count queries in one pass.
template <class F>
double NsPerQuery(const F& f, const std::vector<CVec2d>& queries, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(f(queries[i]));
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / count;
}

// state.range(0): the star's vertex count; state.range(1): 1 with the grid index, 0 plain.
void BM_PointPolyPosition(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool indexed = state.range(1) != 0;
  const CRefPtr<CPolygon> star(new CPolygon);
  star->AddLoop(new CLoop(Star(n, 1), true));
  const std::vector<CVec2d> queries = Queries(Star(n, 1));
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
