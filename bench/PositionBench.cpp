// Point in polygon on the star workload: the position judge (judge: its
// plain path alone; judge_index: as callers use it, the grid built after the
// first few queries) against a plain crossing-number loop, Boost.Geometry's
// within (default and franklin strategies) and GEOS's prepared contains, in
// the same run. star(N, 1), 1e6 query points from seed 2 in the star's box;
// the slow peers answer the first `peer_queries` of them and are compared
// with ours on the same points. Counters are ns per query; ratio_x is ours
// over x (below 1: we are faster).
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/strategies/cartesian/point_in_poly_franklin.hpp>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/query/detail/EdgeGrid.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/RegionEdges.h"
#include "support/Measure.h"
#include "support/PeerShapes.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

namespace bg = boost::geometry;

constexpr int kQueries = 1000000;

using bench::BestSeconds;
using bench::BPoint;

// The textbook crossing-number loop over coordinate arrays, no boundary test.
bool PlainInside(const std::vector<double>& xs, const std::vector<double>& ys, double x, double y) {
  bool in = false;
  const size_t n = xs.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) in = !in;
  return in;
}

int PeerQueries(int n) { return n <= 16 ? kQueries : n <= 256 ? 200000 : 20000; }

void BM_PointInStar(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<CVec2d> star = bench::Star(n, 1), queries = bench::PointsInBox(star, kQueries, 2);
  const int k = PeerQueries(n);
  const CRefPtr<CPolygon> polygon = bench::LinePolygon(star);

  std::vector<double> xs, ys;
  for (const CVec2d& p : star) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const bench::BPolygon peer = bench::BoostPolygon(star);
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSGeometry* geosPolygon = bench::GeosPolygon(geos, star);
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos, geosPolygon);

  CPositionJudge plainJudge, indexJudge;
  plainJudge.SetIndexThreshold(-1);
  int plainCount = 0, judgeCount = 0, indexCount = 0, plainSubset = 0, judgeSubset = 0;
  int boostCount = 0, franklinCount = 0, geosCount = 0;
  const auto countAll = [&](auto inside, int& all, int& subset) {
    all = 0;
    for (int i = 0; i < kQueries; ++i) {
      if (i == k) subset = all;
      all += inside(queries[i]);
    }
    if (k == kQueries) subset = all;
  };
  const auto plain = [&](const CVec2d& q) { return PlainInside(xs, ys, q.x, q.y); };
  int boundary = 0;
  const auto judged = [&](const CVec2d& q) {
    const ValuePosition v = plainJudge.GetPointPolygonPosition(q, polygon);
    boundary += v == kPosOnBoundary;
    return v == kPosInside;
  };
  const auto indexed = [&](const CVec2d& q) { return indexJudge.GetPointPolygonPosition(q, polygon) == kPosInside; };
  int unused = 0;
  // The counts: at tolerance 0 both judges must agree with the plain loop
  // point for point (the timed runs below put the points within the
  // tolerance of an edge on the boundary).
  int exactCount = 0, exactIndexCount = 0, exactSubset = 0;
  countAll([&](const CVec2d& q) { return plainJudge.GetPointPolygonPosition(q, polygon, 0.0) == kPosInside; }, exactCount,
           exactSubset);
  countAll([&](const CVec2d& q) { return indexJudge.GetPointPolygonPosition(q, polygon, 0.0) == kPosInside; },
           exactIndexCount, unused);
  const double tPlain = BestSeconds([&] { countAll(plain, plainCount, plainSubset); }) / kQueries;
  const double tJudge = BestSeconds([&] { countAll(judged, judgeCount, judgeSubset); }) / kQueries;
  const double tIndex = BestSeconds([&] { countAll(indexed, indexCount, unused); }) / kQueries;

  const auto peerRun = [&](auto inside, int& count) {
    count = 0;
    for (int i = 0; i < k; ++i) count += inside(queries[i]);
  };
  const double tBoost = BestSeconds([&] { peerRun([&](const CVec2d& q) { return bg::within(BPoint(q.x, q.y), peer); }, boostCount); }, 1) / k;
  const bg::strategy::within::franklin<BPoint> franklin;
  const double tFranklin =
      BestSeconds([&] { peerRun([&](const CVec2d& q) { return bg::within(BPoint(q.x, q.y), peer, franklin); }, franklinCount); }, 1) / k;
  const double tGeos = BestSeconds([&] {
                         peerRun(
                             [&](const CVec2d& q) {
                               GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(geos, q.x, q.y);
                               const bool in = GEOSPreparedContains_r(geos, prepared, pt) == 1;
                               GEOSGeom_destroy_r(geos, pt);
                               return in;
                             },
                             geosCount);
                       }, 1) / k;

  // Building the index: packing the polygon and gridding its edges.
  std::size_t gridBytes = 0;
  const double tBuild = BestSeconds([&] {
    CRegionEdges edges(*polygon);
    edges.BuildGrid(g_DistEpsilon);
    gridBytes = edges.Grid()->Bytes();
    benchmark::DoNotOptimize(edges.Grid());
  });

  for (auto _ : state) benchmark::DoNotOptimize(indexJudge.GetPointPolygonPosition(queries[0], polygon));
  state.counters["inside"] = exactCount;
  state.counters["plain_loop_ns"] = tPlain * 1e9;
  state.counters["judge_ns"] = tJudge * 1e9;
  state.counters["judge_index_ns"] = tIndex * 1e9;
  state.counters["boost_ns"] = tBoost * 1e9;
  state.counters["franklin_ns"] = tFranklin * 1e9;
  state.counters["geos_prepared_ns"] = tGeos * 1e9;
  state.counters["ratio_judge_plain_loop"] = tJudge / tPlain;
  state.counters["ratio_judge_boost"] = tJudge / tBoost;
  state.counters["ratio_judge_franklin"] = tJudge / tFranklin;
  state.counters["ratio_judge_geos"] = tJudge / tGeos;
  state.counters["ratio_index_plain_loop"] = tIndex / tPlain;
  state.counters["ratio_index_boost"] = tIndex / tBoost;
  state.counters["ratio_index_franklin"] = tIndex / tFranklin;
  state.counters["ratio_index_geos"] = tIndex / tGeos;
  state.counters["index_build_ms"] = tBuild * 1e3;
  state.counters["index_build_in_plain_queries"] = tBuild / tJudge;
  state.counters["index_MB"] = gridBytes / 1e6;
  state.counters["boundary"] = boundary / 3.0;
  const bool agree = exactCount == plainCount && exactIndexCount == plainCount && indexCount == judgeCount &&
                     boostCount == exactSubset && franklinCount == exactSubset && geosCount == exactSubset;
  if (!agree)
    state.SkipWithError(("inside counts differ: plain " + std::to_string(plainCount) + ", judge " +
                         std::to_string(exactCount) + ", index " + std::to_string(exactIndexCount))
                            .c_str());
  GEOSPreparedGeom_destroy_r(geos, prepared);
  GEOSGeom_destroy_r(geos, geosPolygon);
  GEOS_finish_r(geos);
}
BENCHMARK(BM_PointInStar)->Arg(16)->Arg(256)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

// The arc star (every edge an arc bulging outward): the judge keeps arcs
// exact; no peer does, so only our figures.
void BM_PointInArcStar(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<CVec2d> star = bench::Star(n, 1), queries = bench::PointsInBox(star, kQueries, 2);
  const CRefPtr<CPolygon> polygon = bench::ArcPolygon(star, 0.25 * kPi / n);
  CPositionJudge judge;
  int inside = 0;
  const double t = BestSeconds([&] {
                     inside = 0;
                     for (const CVec2d& q : queries) inside += judge.GetPointPolygonPosition(q, polygon) == kPosInside;
                   }, 1) / kQueries;
  for (auto _ : state) benchmark::DoNotOptimize(judge.GetPointPolygonPosition(queries[0], polygon));
  state.counters["inside"] = inside;
  state.counters["judge_ns"] = t * 1e9;
}
BENCHMARK(BM_PointInArcStar)->Arg(16)->Arg(256)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Two regions compared whole: star(N, 1) against star(N, 3) (overlapping,
// their boundaries crossing all round), ours against GEOS's DE-9IM relate in
// the same run. ns_per_edge staying flat from N = 1000 to 10000 shows the
// boundary pairing is a sweep, not all pairs.
void BM_StarAgainstStar(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<CVec2d> sa = bench::Star(n, 1), sb = bench::Star(n, 3);
  const CRefPtr<CPolygon> a = bench::LinePolygon(sa), b = bench::LinePolygon(sb);
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSGeometry *ga = bench::GeosPolygon(geos, sa), *gb = bench::GeosPolygon(geos, sb);
  CPositionJudge judge;
  EnPolygonPolygonPosition code = kRegionUndetermined;
  // A fresh judge each round: the packing and grids are part of the cost.
  const double tOurs = BestSeconds([&] {
    CPositionJudge fresh;
    code = fresh.GetPolygonPosition(a, b);
  });
  std::string matrix;
  const double tGeos = BestSeconds([&] {
    char* m = GEOSRelate_r(geos, ga, gb);
    matrix = m;
    GEOSFree_r(geos, m);
  });
  for (auto _ : state) benchmark::DoNotOptimize(judge.GetPolygonPosition(a, b));
  state.counters["ours_ms"] = tOurs * 1e3;
  state.counters["geos_relate_ms"] = tGeos * 1e3;
  state.counters["ns_per_edge"] = tOurs * 1e9 / (2.0 * n);
  state.counters["ratio_geos_relate"] = tOurs / tGeos;
  // Overlapping: both interiors meet and each has a part outside the other.
  if (code != kRegionOverlapping || matrix.compare(0, 1, "2") != 0 || matrix[2] != '2' || matrix[6] != '2')
    state.SkipWithError(("unexpected answers: " + std::to_string(code) + ", " + matrix).c_str());
  GEOSGeom_destroy_r(geos, ga);
  GEOSGeom_destroy_r(geos, gb);
  GEOS_finish_r(geos);
}
BENCHMARK(BM_StarAgainstStar)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
