// Point in polygon on the star workload: the position judge (judge: its
// plain path alone; judge_index: as callers use it, the index built after
// the first few queries) against a plain crossing-number loop,
// Boost.Geometry's within (default and franklin strategies) and GEOS's
// prepared contains, in the same run. star(N, 1), query points from seed 2
// in the star's box: every side answers the same first Queries(N) points
// with the same warm-up and repetitions, taking turns pass by pass, and the
// index answers all 1e6 (a few thousand points would sit in the cache). At
// tolerance 0 every side must give every shared point the same answer, and
// the index must answer them as the plain path at the default tolerance
// too; a difference fails the run.
// Counters are ns per query (medians); ratio_x is ours over x (below 1: we
// are faster).
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/strategies/cartesian/point_in_poly_franklin.hpp>
#include <chrono>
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
constexpr int kWarmups = 1, kRepetitions = 5;

using bench::BestSeconds;
using bench::BPoint;
using bench::MedianSeconds;

// The textbook crossing-number loop over coordinate arrays, no boundary test.
bool PlainInside(const std::vector<double>& xs, const std::vector<double>& ys, double x, double y) {
  bool in = false;
  const size_t n = xs.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) in = !in;
  return in;
}

// The points every side answers: the slowest peer's linear scan sets them.
int Queries(int n) { return std::min(kQueries, 200000000 / n); }

void BM_PointInStar(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<CVec2d> star = bench::Star(n, 1), queries = bench::PointsInBox(star, kQueries, 2);
  const int k = Queries(n);
  const CRefPtr<CPolygon> polygon = bench::LinePolygon(star);

  std::vector<double> xs, ys;
  for (const CVec2d& p : star) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const bench::BPolygon peer = bench::BoostPolygon(star);
  const bg::strategy::within::franklin<BPoint> franklin;
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSGeometry* geosPolygon = bench::GeosPolygon(geos, star);
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos, geosPolygon);
  CPositionJudge plainJudge, indexJudge;
  plainJudge.SetIndexThreshold(-1);

  // Each side's answer for each point (the code for the judges), and its
  // median time per query. The sides take turns, pass by pass, so that the
  // machine's load falls on all of them alike.
  std::vector<int> loopIn(k), judgeCode(k), indexCode(kQueries), boostIn(k), franklinIn(k), geosIn(k);
  const auto pass = [&](auto answer, std::vector<int>& answers) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < answers.size(); ++i) answers[i] = answer(queries[i]);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / answers.size();
  };
  const auto geosContains = [&](const CVec2d& q) {
    GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(geos, q.x, q.y);
    const bool in = GEOSPreparedContains_r(geos, prepared, pt) == 1;
    GEOSGeom_destroy_r(geos, pt);
    return in;
  };
  std::vector<double> times[6];
  for (int round = 0; round < kWarmups + kRepetitions; ++round) {
    const double t[6] = {
        pass([&](const CVec2d& q) { return PlainInside(xs, ys, q.x, q.y); }, loopIn),
        pass([&](const CVec2d& q) { return plainJudge.GetPointPolygonPosition(q, polygon); }, judgeCode),
        pass([&](const CVec2d& q) { return indexJudge.GetPointPolygonPosition(q, polygon); }, indexCode),
        pass([&](const CVec2d& q) { return bg::within(BPoint(q.x, q.y), peer); }, boostIn),
        pass([&](const CVec2d& q) { return bg::within(BPoint(q.x, q.y), peer, franklin); }, franklinIn),
        pass(geosContains, geosIn)};
    for (int i = 0; i < 6 && round >= kWarmups; ++i) times[i].push_back(t[i]);
  }
  const auto median = [](std::vector<double> t) {
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    return t[t.size() / 2];
  };
  const double tPlain = median(times[0]), tJudge = median(times[1]), tIndex = median(times[2]);
  const double tBoost = median(times[3]), tFranklin = median(times[4]), tGeos = median(times[5]);

  // The answers: at tolerance 0 both judges against every peer, point for
  // point; at the default tolerance the index against the plain path.
  std::string differ;
  int inside = 0, boundary = 0;
  for (int i = 0; i < k && differ.empty(); ++i) {
    const CVec2d& q = queries[i];
    const ValuePosition exact = plainJudge.GetPointPolygonPosition(q, polygon, 0.0);
    const ValuePosition exactIndex = indexJudge.GetPointPolygonPosition(q, polygon, 0.0);
    inside += exact == kPosInside;
    boundary += judgeCode[i] == kPosOnBoundary;
    const bool in = exact == kPosInside;
    if (exactIndex != exact || indexCode[i] != judgeCode[i]) differ = "the index";
    else if (loopIn[i] != in) differ = "the plain loop";
    else if (boostIn[i] != in) differ = "Boost within";
    else if (franklinIn[i] != in) differ = "franklin";
    else if (geosIn[i] != in) differ = "GEOS";
    if (!differ.empty()) differ += " at point " + std::to_string(i);
  }

  // Building the index: packing the polygon and indexing its edges.
  std::size_t indexBytes = 0;
  const double tBuild = MedianSeconds([&] {
    CRegionEdges edges(*polygon);
    edges.BuildGrid(g_DistEpsilon);
    indexBytes = edges.Grid()->Bytes();
    benchmark::DoNotOptimize(edges.Grid());
  }, kWarmups, kRepetitions);

  for (auto _ : state) benchmark::DoNotOptimize(indexJudge.GetPointPolygonPosition(queries[0], polygon));
  state.counters["queries"] = k;
  state.counters["inside_of_shared"] = inside;
  state.counters["boundary"] = boundary;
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
  state.counters["index_MB"] = indexBytes / 1e6;
  state.counters["index_bytes_per_edge"] = static_cast<double>(indexBytes) / n;
  if (!differ.empty()) state.SkipWithError(("answers differ: " + differ).c_str());
  GEOSPreparedGeom_destroy_r(geos, prepared);
  GEOSGeom_destroy_r(geos, geosPolygon);
  GEOS_finish_r(geos);
}
BENCHMARK(BM_PointInStar)->Arg(16)->Arg(256)->Arg(4096)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
  state.counters["inside_of_shared"] = inside;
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
