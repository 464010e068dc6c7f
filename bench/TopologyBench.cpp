// Region checks and their two primitives against the peers, in the same run:
// segment contacts against Boost.Geometry's segment intersection, polygon
// validity against Boost.Geometry's is_valid and GEOS's GEOSisValid, and the
// winding number against Boost.Geometry's within. Counters: ours and the
// peer's time per item, and ratio = ours / peer.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/RefPtr.h"
#include "curves/Line2d.h"
#include "query/CurveCrossing.h"
#include "query/Winding.h"
#include "topology/Polygon.h"

using namespace kora;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;
using BPolygon = bg::model::polygon<BPoint, false>;  // counter-clockwise, like ours

constexpr double kPi = 3.141592653589793;

struct SplitMix64 {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 11) * (1.0 / 9007199254740992.0); }
};

// Seconds of the best of a few runs of f.
template <class F>
double BestSeconds(const F& f, int rounds = 3) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void Report(benchmark::State& state, double ours, double peer, double items) {
  state.counters["ours_ns"] = ours * 1e9 / items;
  state.counters["peer_ns"] = peer * 1e9 / items;
  state.counters["ratio"] = ours / peer;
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
  Report(state, BestSeconds(runOurs), BestSeconds(runPeer), ours.size() - 1);
}
BENCHMARK(BM_SegmentContacts);

// A wavy outline of n vertices with a little noise: valid, so every check
// runs to the end. (Spikes of random radius would put O(n) boxes over every
// box, which makes every box-pruned check, the peers' too, quadratic.)
std::vector<CVec2d> Star(int n) {
  SplitMix64 rng{static_cast<uint64_t>(n)};
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n, r = 75 + 10 * std::sin(5 * a) + rng.Uniform(-1, 1) * 50.0 / n;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

void BM_PolygonIsValid(benchmark::State& state) {
  const std::vector<CVec2d> pts = Star(static_cast<int>(state.range(0)));
  CRefPtr<CPolygon> polygon(new CPolygon);
  polygon->AddLoop(new CLoop(pts, true));
  BPolygon peer;
  for (const CVec2d& p : pts) bg::append(peer.outer(), BPoint(p.x, p.y));
  bg::append(peer.outer(), BPoint(pts[0].x, pts[0].y));

  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(pts.size() + 1), 2);
  for (size_t i = 0; i <= pts.size(); ++i) {
    const CVec2d& p = pts[i % pts.size()];
    GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(i), p.x, p.y);
  }
  GEOSGeometry* geosPolygon = GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, seq), nullptr, 0);

  bool ok = true;
  const auto runOurs = [&] { ok = ok && polygon->IsValid(CPolygon::kStandardChecks); };
  const auto runBoost = [&] { ok = ok && bg::is_valid(peer); };
  const auto runGeos = [&] { ok = ok && GEOSisValid_r(geos, geosPolygon) == 1; };
  for (auto _ : state) runOurs();
  const double n = static_cast<double>(pts.size());
  const double ours = BestSeconds(runOurs), boost = BestSeconds(runBoost), geosTime = BestSeconds(runGeos);
  state.counters["ours_ns_per_edge"] = ours * 1e9 / n;
  state.counters["boost_ns_per_edge"] = boost * 1e9 / n;
  state.counters["geos_ns_per_edge"] = geosTime * 1e9 / n;
  state.counters["ratio_boost"] = ours / boost;
  state.counters["ratio_geos"] = ours / geosTime;
  if (!ok) state.SkipWithError("a valid polygon was refused");
  GEOSGeom_destroy_r(geos, geosPolygon);
  GEOS_finish_r(geos);
}
BENCHMARK(BM_PolygonIsValid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WindingNumber(benchmark::State& state) {
  const std::vector<CVec2d> pts = Star(1000);
  CRefPtr<CLoop> loop(new CLoop(pts, true));
  BPolygon peer;
  for (const CVec2d& p : pts) bg::append(peer.outer(), BPoint(p.x, p.y));
  bg::append(peer.outer(), BPoint(pts[0].x, pts[0].y));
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
  Report(state, BestSeconds(runOurs), BestSeconds(runPeer), queries.size());
  if (agree != static_cast<int>(queries.size())) state.SkipWithError("inside/outside answers differ");
}
BENCHMARK(BM_WindingNumber);

}  // namespace
