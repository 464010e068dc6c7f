/*
 * Times point evaluation on a line and an arc, and nearest-parameter search on a line, an arc, an
 * ellipse and a NURBS curve, over one repeatable set of query points. The line and arc cases hand
 * two callables to a shared driver, which runs ours under the benchmark loop and then times both
 * for a ratio. The ellipse and spline cases have no peer and report our time alone.
 */
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <cmath>
#include <memory>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/values/Pi.h"
#include "support/Measure.h"
#include "support/SplitMix64.h"

using namespace kora;

namespace {

constexpr int kQueries = 1024;

std::vector<CVec2d> QueryPoints() {
  // The fixed seed gives the same points on each call, so figures from different benchmarks and
  // runs rest on the same input.
  bench::SplitMix64 rng{20261222};
  std::vector<CVec2d> points(kQueries);
  for (CVec2d& p : points) p = {rng.Uniform(-10, 10), rng.Uniform(-10, 10)};
  return points;
}

// Nanoseconds per call of f over the queries, the best of a few rounds.
template <class F>
double NsPerCall(const F& f, const std::vector<CVec2d>& queries) {
  const double best = bench::BestSeconds(
      [&] {
        // One timed round makes 50 * 1024 = 51,200 calls, which keeps clock overhead small beside
        // the work.
        for (int rep = 0; rep < 50; ++rep)
          for (const CVec2d& q : queries) benchmark::DoNotOptimize(f(q));
      },
      5);
  // The 50 must match the repetitions above: a best round of 1.024 ms over 51,200 calls gives 20
  // ns.
  return best * 1e9 / (50.0 * queries.size());
}

// Runs ours under the benchmark loop, then times ours and the peer side by side.
template <class Ours, class Peer>
void RunWithPeer(benchmark::State& state, const Ours& ours, const Peer& peer) {
  const std::vector<CVec2d> queries = QueryPoints();
  for (auto _ : state)
    for (const CVec2d& q : queries) benchmark::DoNotOptimize(ours(q));
  // One iteration covers the whole query set, so the item rate counts single calls, not passes.
  state.SetItemsProcessed(state.iterations() * queries.size());
  const double oursNs = NsPerCall(ours, queries), peerNs = NsPerCall(peer, queries);
  bench::ReportPeerRatio(state, oursNs, peerNs);
}

// The query's x coordinate picks the parameter, so that evaluation sees varied input.
double ParamOf(const CVec2d& q, const CCurve2d& c) { return c.StartT() + (q.x + 10) / 20 * c.GetRange().Length(); }

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

void BM_Line_GetPoint(benchmark::State& state) {
  const std::unique_ptr<CCurve2d> line(new CLine2d({-3, 1}, {4, 2.5}));
  // The peer interpolates between the same end points; a query with x = 0 gives the fraction 0.5
  // and the point (0.5, 1.75).
  const CVec2d a(-3, 1), b(4, 2.5);
  const CCurve2d* c = line.get();
  RunWithPeer(
      state, [c](const CVec2d& q) { return c->GetPoint(ParamOf(q, *c)); },
      [a, b](const CVec2d& q) { return a + (b - a) * ((q.x + 10) / 20); });
}
BENCHMARK(BM_Line_GetPoint);

// Distance from the query to the segment: ours through the nearest
// parameter clamped to the range, the peer Boost.Geometry's segment distance.
void BM_Line_NearestDistance(benchmark::State& state) {
  const std::unique_ptr<CCurve2d> line(new CLine2d({-3, 1}, {4, 2.5}));
  const CCurve2d* c = line.get();
  const BSegment segment(BPoint(-3, 1), BPoint(4, 2.5));
  RunWithPeer(
      state,
      [c](const CVec2d& q) {
        // Without the clamp, a query beyond an end could be measured to the line's extension,
        // while the peer measures to the end point.
        const double t = std::min(std::max(c->GetNearestT(q), c->StartT()), c->EndT());
        return std::sqrt(c->GetPoint(t).SqDistance(q));
      },
      [&segment](const CVec2d& q) { return bg::distance(BPoint(q.x, q.y), segment); });
}
BENCHMARK(BM_Line_NearestDistance);

void BM_Arc_GetPoint(benchmark::State& state) {
  const std::unique_ptr<CCurve2d> arc(new CArc2d({1, -1}, 3.0, 0.4, 2.9, 1));
  const CCurve2d* c = arc.get();
  RunWithPeer(
      state, [c](const CVec2d& q) { return c->GetPoint(ParamOf(q, *c)); },
      [](const CVec2d& q) {
        // 2.5 is the sweep 2.9 - 0.4, so x = 0 gives the angle 1.65; these constants must change
        // together with the arc's.
        const double a = 0.4 + (q.x + 10) / 20 * 2.5;
        return CVec2d(1 + 3 * std::cos(a), -1 + 3 * std::sin(a));
      });
}
BENCHMARK(BM_Arc_GetPoint);

// Nearest parameter on the circle: ours against the closed form (the
// angle of the query, taken into the range's turn).
void BM_Arc_GetNearestT(benchmark::State& state) {
  const std::unique_ptr<CCurve2d> arc(new CArc2d({1, -1}, 3.0, 0.4, 2.9, 1));
  const CCurve2d* c = arc.get();
  RunWithPeer(
      state, [c](const CVec2d& q) { return c->GetNearestT(q); },
      [](const CVec2d& q) {
        double a = std::atan2(q.y + 1, q.x - 1);
        // atan2 returns angles from -pi to pi; those below the start angle gain a turn, so -1
        // becomes about 5.28.
        if (a < 0.4) a += 2 * kPi;
        // Radius times angle makes this an arc-length parameter; it isn't clamped to the arc's end
        // at 3 * 2.9 = 8.7.
        return 3 * a;
      });
}
BENCHMARK(BM_Arc_GetNearestT);

void BM_Ellipse_GetNearestT(benchmark::State& state) {
  const CEllipse2d ellipse({0.5, 0}, {1, 0.3}, 6.0, 2.0, 0.2, 4.5);
  const std::vector<CVec2d> queries = QueryPoints();
  for (auto _ : state)
    for (const CVec2d& q : queries) benchmark::DoNotOptimize(ellipse.GetNearestT(q));
  state.SetItemsProcessed(state.iterations() * queries.size());
}
BENCHMARK(BM_Ellipse_GetNearestT);

void BM_Nurbs_GetNearestT(benchmark::State& state) {
  // Six control points of degree 3 need six weights and 6 + 3 + 1 = 10 knots; the fourfold end
  // knots make the curve start and end at its outer control points.
  const CNurbsCurve2d spline(3, {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, {1, 1.5, 0.8, 1, 1.2, 1},
                             {{-8, -3}, {-4, 6}, {0, -5}, {3, 4}, {6, -2}, {9, 5}});
  const std::vector<CVec2d> queries = QueryPoints();
  for (auto _ : state)
    for (const CVec2d& q : queries) benchmark::DoNotOptimize(spline.GetNearestT(q));
  state.SetItemsProcessed(state.iterations() * queries.size());
}
BENCHMARK(BM_Nurbs_GetNearestT);

}  // namespace
