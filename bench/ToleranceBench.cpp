// Our comparisons and nearest-point query against a plain inline expression
// and Boost.Geometry, in the same run. Counters: nanoseconds per call for
// each side and ours / peer.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <vector>

#include "kora/curves/Line2d.h"
#include "kora/predicates/Curve2dMindist.h"
#include "support/Measure.h"
#include "tova/Tolerance.h"

namespace {

namespace bg = boost::geometry;

// Runs our call and its peer over the same inputs in every iteration, adding up nanoseconds for
// each side separately. The totals are divided by iterations times calls only at the end, so the
// counters come from these sums and not from the framework's own timing, which spans both sides.
std::vector<double> values(std::size_t n) {
  std::vector<double> v(n);
  // Neighbours differ by at most 2 × sin(0.185) × 1e-5, about 3.7e-6, so the 1e-6 tolerance used
  // below gets both equal and unequal pairs.
  for (std::size_t i = 0; i < n; ++i) v[i] = std::sin(0.37 * static_cast<double>(i)) * 1e-5 + 1.0;
  return v;
}

template <class F>
double timeNs(F&& f) {
  return bench::BestSeconds(f, 1) * 1e9;
}

void report(benchmark::State& state, double ours, double peer, std::size_t calls) {
  const double perCall = static_cast<double>(state.iterations()) * static_cast<double>(calls);
  bench::ReportPeerRatio(state, ours / perCall, peer / perCall);
}

void BM_IsEqual_VsInlineDouble(benchmark::State& state) {
  const std::vector<double> a = values(4096);
  double ours = 0, peer = 0;
  for (auto _ : state) {
    int hits = 0;
    ours += timeNs([&] {
      for (std::size_t i = 1; i < a.size(); ++i) hits += isEqual(a[i], a[i - 1], 1e-6);
    });
    // Handing the count over keeps the compiler from dropping the comparison loop as unused work.
    benchmark::DoNotOptimize(hits);
    hits = 0;
    peer += timeNs([&] {
      for (std::size_t i = 1; i < a.size(); ++i) hits += std::fabs(a[i] - a[i - 1]) < 1e-6;
    });
    benchmark::DoNotOptimize(hits);
  }
  // Each value is compared with the one before it, so 4096 values make 4095 calls.
  report(state, ours, peer, a.size() - 1);
}
BENCHMARK(BM_IsEqual_VsInlineDouble);

void BM_SegmentDistance_VsBoostGeometry(benchmark::State& state) {
  using BPoint = bg::model::d2::point_xy<double>;
  const kora::CLine2d line(kora::CVec2d(-3, 1), kora::CVec2d(7, 4));
  const bg::model::segment<BPoint> segment(BPoint(-3, 1), BPoint(7, 4));
  std::vector<kora::CVec2d> queries;
  // The points spread over -20 to 20 on both axes, well past the segment, so the nearest point is
  // sometimes an end and sometimes inside.
  for (int i = 0; i < 4096; ++i) queries.emplace_back(std::sin(i * 0.7) * 20, std::cos(i * 1.3) * 20);
  // Built once outside the timed part, so our side pays only for setting each query point and then
  // reading its distance.
  kora::CCurve2dMindist mindist(&line, true);
  double ours = 0, peer = 0;
  for (auto _ : state) {
    double sum = 0;
    ours += timeNs([&] {
      for (const kora::CVec2d& q : queries) {
        mindist.SetQueryPoint(q);
        sum += mindist.GetDistance();
      }
    });
    benchmark::DoNotOptimize(sum);
    sum = 0;
    peer += timeNs([&] {
      for (const kora::CVec2d& q : queries) sum += bg::distance(BPoint(q.x, q.y), segment);
    });
    benchmark::DoNotOptimize(sum);
  }
  report(state, ours, peer, queries.size());
}
BENCHMARK(BM_SegmentDistance_VsBoostGeometry);

}  // namespace
