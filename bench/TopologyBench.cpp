// Region checks and their two primitives against the peers, in the same run:
// segment contacts against Boost.Geometry's segment intersection, polygon
// validity against Boost.Geometry's is_valid and GEOS's GEOSisValid, and the
// winding number against Boost.Geometry's within. Counters: ours and the
// peer's time per item, and ratio = ours / peer.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/topology/Winding.h"
#include "support/Measure.h"
#include "support/PeerShapes.h"
#include "support/SplitMix64.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

namespace bg = boost::geometry;
using bench::BestSeconds;
using bench::BPoint;
using bench::BPolygon;
using bench::SplitMix64;
using BSegment = bg::model::segment<BPoint>;

// Ours and the peer's time per item.
void Report(benchmark::State& state, double ours, double peer, double items) {
  bench::ReportPeerRatio(state, ours * 1e9 / items, peer * 1e9 / items);
}

void BM_SegmentContacts(benchmark::State& state) {
  SplitMix64 rng{7};
  std::vector<CLine2d> ours;
  std::vector<BSegment> peer;
  for (int i = 0; i < 2048; ++i) {
    const CVec2d a(rng.Uniform(0, 10), rng.Uniform(0, 10)), b(rng.Uniform(0, 10), rng.Uniform(0, 10));
    ours.emplace_back(a, b);
    peer.emplace_back(BPoint(a.x, a.y), BPoint(b.x, b.y));
  }
  std::vector<CCurveContact> contacts;
  const auto runOurs = [&] {
    for (size_t i = 0; i + 1 < ours.size(); ++i) {
      contacts.clear();
      benchmark::DoNotOptimize(FindCurveContacts(ours[i], ours[i + 1], g_DistEpsilon, contacts));
    }
  };
  std::vector<BPoint> points;
  const auto runPeer = [&] {
    for (size_t i = 0; i + 1 < peer.size(); ++i) {
      points.clear();
      bg::intersection(peer[i], peer[i + 1], points);
      benchmark::DoNotOptimize(points.size());
    }
  };
  for (auto _ : state) runOurs();
  state.SetItemsProcessed(state.iterations() * (ours.size() - 1));
  const double oursSeconds = BestSeconds(runOurs), peerSeconds = BestSeconds(runPeer);
  Report(state, oursSeconds, peerSeconds, ours.size() - 1);
}
BENCHMARK(BM_SegmentContacts);

// A wavy outline of n vertices with a little noise: valid, so every check
// runs to the end. (Spikes of random radius would put O(n) boxes over every
// box, which makes every box-pruned check, the peers' too, quadratic.)
std::vector<CVec2d> WavyOutline(int n) {
  SplitMix64 rng{static_cast<uint64_t>(n)};
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n, r = 75 + 10 * std::sin(5 * a) + rng.Uniform(-1, 1) * 50.0 / n;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

struct ValidityTimes {
  double ours, boost, geos;
};

// Times the validity check on the three sides alike, reports the ratios,
// fails the run where a side refuses the (valid) polygon, and frees the
// GEOS side.
ValidityTimes TimeValidity(benchmark::State& state, const CPolygon& polygon, const BPolygon& peer,
                           GEOSContextHandle_t geos, GEOSGeometry* geosPolygon) {
  bool ok = true;
  const auto runOurs = [&] { ok = ok && polygon.IsValid(CPolygon::kStandardChecks); };
  const auto runBoost = [&] { ok = ok && bg::is_valid(peer); };
  const auto runGeos = [&] { ok = ok && GEOSisValid_r(geos, geosPolygon) == 1; };
  for (auto _ : state) runOurs();
  const ValidityTimes t{BestSeconds(runOurs), BestSeconds(runBoost), BestSeconds(runGeos)};
  state.counters["ratio_boost"] = t.ours / t.boost;
  state.counters["ratio_geos"] = t.ours / t.geos;
  if (!ok) state.SkipWithError("a valid polygon was refused");
  GEOSGeom_destroy_r(geos, geosPolygon);
  GEOS_finish_r(geos);
  return t;
}

void BM_PolygonIsValid(benchmark::State& state) {
  const std::vector<CVec2d> pts = WavyOutline(static_cast<int>(state.range(0)));
  const CRefPtr<CPolygon> polygon = bench::LinePolygon(pts);
  const BPolygon peer = bench::BoostPolygon(pts);
  GEOSContextHandle_t geos = GEOS_init_r();
  const ValidityTimes t = TimeValidity(state, *polygon, peer, geos, bench::GeosPolygon(geos, pts));
  const double n = static_cast<double>(pts.size());
  state.counters["ours_ns_per_edge"] = t.ours * 1e9 / n;
  state.counters["boost_ns_per_edge"] = t.boost * 1e9 / n;
  state.counters["geos_ns_per_edge"] = t.geos * 1e9 / n;
}
BENCHMARK(BM_PolygonIsValid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A square with k × k square holes, each turned a little so that no two
// sides are parallel: the nesting check over many loops. The holes are
// given to every side in the same order.
void BM_PolygonWithHolesIsValid(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const auto ring = [](double x, double y, double r, double turn) {
    std::vector<CVec2d> pts;
    for (int i = 0; i < 4; ++i)
      pts.emplace_back(x + r * std::cos(turn + i * kPi / 2), y + r * std::sin(turn + i * kPi / 2));
    return pts;
  };
  const std::vector<CVec2d> outer = ring(1.5 * k, 1.5 * k, 2.2 * k, kPi / 4 + 0.01);
  std::vector<std::vector<CVec2d>> holes;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) holes.push_back(ring(3 * i + 1.5, 3 * j + 1.5, 1, 0.1 + 0.3 * (i + j) / k));
  const CRefPtr<CPolygon> polygon = bench::LinePolygon(outer);
  BPolygon peer = bench::BoostPolygon(outer);
  for (std::vector<CVec2d>& hole : holes) {
    std::reverse(hole.begin(), hole.end());
    polygon->AddLoop(new CLoop(hole, true));
    peer.inners().emplace_back();
    for (size_t i = 0; i <= hole.size(); ++i)
      bg::append(peer.inners().back(), bench::BPoint(hole[i % hole.size()].x, hole[i % hole.size()].y));
  }
  GEOSContextHandle_t geos = GEOS_init_r();
  const ValidityTimes t = TimeValidity(state, *polygon, peer, geos, bench::GeosPolygon(geos, outer, holes));
  state.counters["loops"] = polygon->LoopCount();
  state.counters["ours_ms"] = t.ours * 1e3;
  state.counters["boost_ms"] = t.boost * 1e3;
  state.counters["geos_ms"] = t.geos * 1e3;
}
BENCHMARK(BM_PolygonWithHolesIsValid)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_WindingNumber(benchmark::State& state) {
  const std::vector<CVec2d> pts = WavyOutline(1000);
  CRefPtr<CLoop> loop(new CLoop(pts, true));
  const BPolygon peer = bench::BoostPolygon(pts);
  SplitMix64 rng{3};
  std::vector<CVec2d> queries(256);
  for (CVec2d& q : queries) q = {rng.Uniform(-100, 100), rng.Uniform(-100, 100)};
  int agree = 0;
  const auto runOurs = [&] {
    for (const CVec2d& q : queries) benchmark::DoNotOptimize(WindingNumber(*loop, q).number);
  };
  const auto runPeer = [&] {
    for (const CVec2d& q : queries) benchmark::DoNotOptimize(bg::within(BPoint(q.x, q.y), peer));
  };
  for (const CVec2d& q : queries) agree += (WindingNumber(*loop, q).number != 0) == bg::within(BPoint(q.x, q.y), peer);
  for (auto _ : state) runOurs();
  state.SetItemsProcessed(state.iterations() * queries.size());
  const double oursSeconds = BestSeconds(runOurs), peerSeconds = BestSeconds(runPeer);
  Report(state, oursSeconds, peerSeconds, queries.size());
  if (agree != static_cast<int>(queries.size())) state.SkipWithError("inside/outside answers differ");
}
BENCHMARK(BM_WindingNumber);

}  // namespace
