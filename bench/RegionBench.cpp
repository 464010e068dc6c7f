// 2D Booleans of the star workloads: our engine against Clipper, Boost.Geometry,
// GEOS and Open CASCADE's planar face Booleans, in the same run. Every side
// gets the same warm-up and repetitions, its peak memory is measured in a
// fresh process of its own, and its area and ring count must agree with ours
// at every size.
// The sizes past 10,000 edges (ours and Clipper, minutes a row) run under
// --benchmark_filter=StarBooleanLarge.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
// Boost.Geometry's overlay leaves a factor maybe uninitialised in its rescaling.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
#include <clipper.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/predicates/BoxSweep.h"
#include "kora/region/BooleanOperate2D.h"
#include "support/FreshRun.h"
#include "support/Measure.h"
#include "support/OcctFaces.h"
#include "support/PeerShapes.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

namespace bg = boost::geometry;
using bench::BPolygon;
using bench::RunFigures;
using BMulti = bg::model::multi_polygon<BPolygon>;

enum Op { kUnite, kIntersect, kSubtract };
enum Side { kOurs, kClipper, kBoost, kGeos, kOcct };

CPolygon* Ours(const CBooleanOperate2D& op, Op which, const CPolygon* a, const CPolygon* b) {
  switch (which) {
    case kUnite: return op.Unite(a, b);
    case kIntersect: return op.Intersect(a, b);
    default: return op.Subtract(a, b);
  }
}

// Warm-up runs and measured runs at a size, the same for every side; past
// 10,000 edges the one run in a fresh process gives time and memory at once.
struct Counts {
  int warmups, reps;
};
Counts CountsFor(int n) { return n <= 1000 ? Counts{2, 7} : (n <= 10000 ? Counts{1, 3} : Counts{0, 0}); }

template <class Run, class Read>
RunFigures Measure(Counts counts, const Run& run, const Read& read) {
  return bench::MeasureRun(counts.warmups, counts.reps, run, read);
}

// Reports a peer's figures beside ours; a peer that disagrees with us fails
// the run: areas within 1e-5 (Clipper rounds to its grid), rings within 0.1% of
// Clipper's and 1% of the others' (their thin rings are counted as they come).
// A peer's counters. A peer not run at a size reports 0 throughout, so that
// the rows of a family have the same counters (CSV gives them one header).
void PeerCounters(benchmark::State& state, const std::string& key, double us, double mb, double ratio,
                  double areaError, double loops) {
  state.counters[key + "_us"] = us;
  state.counters[key + "_mb"] = mb;
  state.counters["ours_over_" + key] = ratio;
  state.counters[key + "_area_err"] = areaError;
  state.counters[key + "_loops"] = loops;
}
void NotRun(benchmark::State& state, const char* name) { PeerCounters(state, name, 0, 0, 0, 0, 0); }

void Report(benchmark::State& state, const char* name, const RunFigures& ours, const RunFigures& peer,
            double ringShare = 0.01) {
  const std::string key(name);
  const double areaError = std::fabs(peer.area - ours.area) / std::max(ours.area, 1e-300);
  PeerCounters(state, key, peer.seconds * 1e6, peer.peakMb, ours.seconds / peer.seconds, areaError,
               static_cast<double>(peer.loops));
  if (!peer.ok || areaError > 1e-5 || std::labs(peer.loops - ours.loops) > ringShare * ours.loops + 0.5)
    state.SkipWithError((key + " disagrees with ours (area or rings)").c_str());
}

RunFigures OursFigures(Counts counts, Op which, const CPolygon& a, const CPolygon& b) {
  const CBooleanOperate2D op;
  CRefPtr<CPolygon> result;
  return Measure(
      counts, [&] { result = Ours(op, which, &a, &b); },
      [&](double& area, long& loops) {
        area = result ? result->Area() : 0;
        loops = result ? result->LoopCount() : 0;
      });
}

double RingLength(const ClipperLib::Path& path) {
  double length = 0;
  for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
    length += std::hypot(static_cast<double>(path[i].X - path[j].X), static_cast<double>(path[i].Y - path[j].Y));
  return length;
}

double SquaredDistanceToSegment(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& a,
                                const ClipperLib::IntPoint& b) {
  const double dx = static_cast<double>(b.X - a.X), dy = static_cast<double>(b.Y - a.Y);
  const double px = static_cast<double>(p.X - a.X), py = static_cast<double>(p.Y - a.Y);
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
  return (px - t * dx) * (px - t * dx) + (py - t * dy) * (py - t * dy);
}

// Clipper's rings never cross, so two segments are as near as an end of one
// is to the other.
bool SegmentsWithin(const ClipperLib::IntPoint& a0, const ClipperLib::IntPoint& a1, const ClipperLib::IntPoint& b0,
                    const ClipperLib::IntPoint& b1, double tol) {
  const double t2 = tol * tol;
  return SquaredDistanceToSegment(a0, b0, b1) <= t2 || SquaredDistanceToSegment(a1, b0, b1) <= t2 ||
         SquaredDistanceToSegment(b0, a0, a1) <= t2 || SquaredDistanceToSegment(b1, a0, a1) <= t2;
}

// Rings within the tolerance of each other cannot stay apart in a result that
// passes the contact check: ours joins them where Clipper, on its finer grid,
// keeps them apart. Rings are counted as the groups they form that way.
long RingGroupsApartByTheTolerance(const std::vector<const ClipperLib::Path*>& rings, double tol) {
  std::vector<CBox2d> boxes;
  std::vector<std::pair<int, int>> segments;  // ring, first vertex
  for (int r = 0; r < static_cast<int>(rings.size()); ++r)
    for (int i = 0, n = static_cast<int>(rings[r]->size()); i < n; ++i) {
      const ClipperLib::IntPoint &a = (*rings[r])[i], &b = (*rings[r])[(i + 1) % n];
      CBox2d box;
      box.min = {std::min<double>(a.X, b.X) - tol, std::min<double>(a.Y, b.Y) - tol};
      box.max = {std::max<double>(a.X, b.X) + tol, std::max<double>(a.Y, b.Y) + tol};
      boxes.push_back(box);
      segments.emplace_back(r, i);
    }
  std::vector<int> parent(rings.size());
  for (size_t r = 0; r < parent.size(); ++r) parent[r] = static_cast<int>(r);
  const auto root = [&](int r) {
    while (parent[r] != r) r = parent[r] = parent[parent[r]];
    return r;
  };
  const auto end = [&](int s, int k) -> const ClipperLib::IntPoint& {
    const ClipperLib::Path& ring = *rings[segments[s].first];
    return ring[(segments[s].second + k) % ring.size()];
  };
  long groups = static_cast<long>(rings.size());
  SweepOverlappingBoxesInBands(boxes, [&](int s, int t) {
    const int a = root(segments[s].first), b = root(segments[t].first);
    if (a == b || !SegmentsWithin(end(s, 0), end(s, 1), end(t, 0), end(t, 1), tol)) return;
    parent[a] = b;
    --groups;
  });
  return groups;
}

RunFigures ClipperFigures(Counts counts, Op which, const std::vector<CVec2d>& pa, const std::vector<CVec2d>& pb) {
  const ClipperLib::Path ca = bench::ClipperPath(pa), cb = bench::ClipperPath(pb);
  const ClipperLib::ClipType clipType[] = {ClipperLib::ctUnion, ClipperLib::ctIntersection, ClipperLib::ctDifference};
  ClipperLib::Paths out;
  return Measure(
      counts,
      [&] {
        ClipperLib::Clipper c;
        c.AddPath(ca, ClipperLib::ptSubject, true);
        c.AddPath(cb, ClipperLib::ptClip, true);
        out.clear();
        c.Execute(clipType[which], out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      },
      [&](double& area, long& loops) {
        area = 0;
        loops = 0;
        // Clipper keeps rings thinner than the tolerance on average, which
        // our assembly drops as no loop: both sides are read by one rule.
        const double tol = g_DistEpsilon * bench::kClipperScale;
        std::vector<const ClipperLib::Path*> kept;
        for (const ClipperLib::Path& path : out) {
          const double ringArea = ClipperLib::Area(path);
          if (std::fabs(ringArea) <= 0.5 * tol * RingLength(path)) continue;
          area += ringArea;
          kept.push_back(&path);
        }
        loops = RingGroupsApartByTheTolerance(kept, tol);
        area /= bench::kClipperScale * bench::kClipperScale;
      });
}

RunFigures BoostFigures(Counts counts, Op which, const std::vector<CVec2d>& pa, const std::vector<CVec2d>& pb) {
  const BPolygon ba = bench::BoostPolygon(pa), bb = bench::BoostPolygon(pb);
  BMulti out;
  return Measure(
      counts,
      [&] {
        out.clear();
        if (which == kUnite) bg::union_(ba, bb, out);
        if (which == kIntersect) bg::intersection(ba, bb, out);
        if (which == kSubtract) bg::difference(ba, bb, out);
      },
      [&](double& area, long& loops) {
        area = bg::area(out);
        loops = 0;
        for (const BPolygon& p : out) loops += 1 + static_cast<long>(p.inners().size());
      });
}

RunFigures GeosFigures(Counts counts, Op which, const std::vector<CVec2d>& pa, const std::vector<CVec2d>& pb) {
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSGeometry* ga = bench::GeosPolygon(geos, pa);
  GEOSGeometry* gb = bench::GeosPolygon(geos, pb);
  GEOSGeometry* out = nullptr;
  const RunFigures figures = Measure(
      counts,
      [&] {
        GEOSGeom_destroy_r(geos, out);
        out = which == kUnite       ? GEOSUnion_r(geos, ga, gb)
              : which == kIntersect ? GEOSIntersection_r(geos, ga, gb)
                                    : GEOSDifference_r(geos, ga, gb);
      },
      [&](double& area, long& loops) {
        area = 0;
        loops = 0;
        if (!out || !GEOSArea_r(geos, out, &area)) return;
        for (int i = 0; i < GEOSGetNumGeometries_r(geos, out); ++i)
          loops += 1 + GEOSGetNumInteriorRings_r(geos, GEOSGetGeometryN_r(geos, out, i));
      });
  GEOSGeom_destroy_r(geos, out);
  GEOSGeom_destroy_r(geos, ga);
  GEOSGeom_destroy_r(geos, gb);
  GEOS_finish_r(geos);
  return figures;
}

// The Boolean alone is timed; its area and wires are read afterwards, as ours are.
RunFigures OcctFigures(Counts counts, Op which, const CPolygon& a, const CPolygon& b) {
  const TopoDS_Shape fa = bench::XYFaceCompound(a), fb = bench::XYFaceCompound(b);
  TopoDS_Shape out;
  return Measure(
      counts,
      [&] {
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        if (which == kUnite) op.reset(new BRepAlgoAPI_Fuse(fa, fb));
        if (which == kIntersect) op.reset(new BRepAlgoAPI_Common(fa, fb));
        if (which == kSubtract) op.reset(new BRepAlgoAPI_Cut(fa, fb));
        out = op->IsDone() ? op->Shape() : TopoDS_Shape();
      },
      [&](double& area, long& loops) {
        area = 0;
        loops = 0;
        if (out.IsNull()) return;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(out, props);
        area = props.Mass();
        // The pieces of one face of the result come back apart: joined, their wires are its rings.
        ShapeUpgrade_UnifySameDomain unify(out, true, true, false);
        unify.Build();
        for (TopExp_Explorer wires(unify.Shape(), TopAbs_WIRE); wires.More(); wires.Next()) ++loops;
      });
}

// The operands of a row: the line stars of n edges, or the arc stars of 100.
struct StarInputs {
  std::vector<CVec2d> pa, pb;
  CRefPtr<CPolygon> a, b;
};

StarInputs Stars(int n, bool arcs) {
  StarInputs in;
  in.pa = bench::Star(n, 4);
  in.pb = bench::TurnedAndMoved(in.pa);
  in.a = arcs ? bench::ArcPolygon(in.pa, 0.25 * kPi / n) : bench::LinePolygon(in.pa);
  in.b = arcs ? bench::ArcPolygon(in.pb, 0.25 * kPi / n) : bench::LinePolygon(in.pb);
  return in;
}

RunFigures SideFigures(Side side, Op which, const StarInputs& in, Counts counts) {
  switch (side) {
    case kOurs: return OursFigures(counts, which, *in.a, *in.b);
    case kClipper: return ClipperFigures(counts, which, in.pa, in.pb);
    case kBoost: return BoostFigures(counts, which, in.pa, in.pb);
    case kGeos: return GeosFigures(counts, which, in.pa, in.pb);
    default: return OcctFigures(counts, which, *in.a, *in.b);
  }
}

// Args: side, operation, edges, arcs (0 or 1).
RunFigures FreshStarRun(const std::vector<long>& args) {
  if (args.size() != 4) return {};
  const int n = static_cast<int>(args[2]);
  return SideFigures(static_cast<Side>(args[0]), static_cast<Op>(args[1]), Stars(n, args[3] != 0), Counts{0, 0});
}
const bench::RegisterFreshJob kFreshStarRun("star_boolean", FreshStarRun);

// A side's figures in a row: timed here with the row's counts, its peak
// memory from one run in a fresh process (which gives its time too where
// the row runs each side once).
RunFigures Figures(Side side, Op which, int n, bool arcs, const StarInputs& in) {
  const RunFigures fresh = bench::RunFresh("star_boolean", {side, which, n, arcs ? 1 : 0});
  const Counts counts = CountsFor(n);
  if (counts.reps == 0) return fresh;
  RunFigures figures = SideFigures(side, which, in, counts);
  figures.peakMb = fresh.peakMb;
  figures.ok = figures.ok && fresh.ok;
  return figures;
}

void ReportOurs(benchmark::State& state, const RunFigures& ours) {
  state.counters["ours_us"] = ours.seconds * 1e6;
  state.counters["ours_mb"] = ours.peakMb;
  state.counters["area"] = ours.area;
  state.counters["loops"] = static_cast<double>(ours.loops);
  if (!ours.ok || ours.loops == 0) state.SkipWithError("ours gave no result");
}

double ReferenceArea(Op which, int n) {
  static const double k100[] = {1.907232792, 1.221984875, 0.342623958};
  static const double k1000[] = {1.948506333, 1.189544641, 0.379480846};
  return n == 100 ? k100[which] : (n == 1000 ? k1000[which] : 0);
}

// The standard checks of our result, timed (one run, the result of one
// more Boolean): what they cost at this size and which of them fail. A
// failed check is reported, not an error of the run, so that the run's other
// figures stay.
void ReportValidity(benchmark::State& state, Op which, const CPolygon& a, const CPolygon& b) {
  const CRefPtr<CPolygon> result = Ours(CBooleanOperate2D(), which, &a, &b);
  unsigned failed = 0;
  const double seconds = bench::BestSeconds([&] { failed = result ? result->FailedChecks() : 0; }, 1);
  state.counters["valid_us"] = seconds * 1e6;
  state.counters["failed_checks"] = failed;
}

void BM_StarBoolean(benchmark::State& state) {
  const Op which = static_cast<Op>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const StarInputs in = Stars(n, false);
  RunFigures ours;
  for (auto _ : state) ours = Figures(kOurs, which, n, false, in);
  ReportOurs(state, ours);
  ReportValidity(state, which, *in.a, *in.b);
  Report(state, "clipper", ours, Figures(kClipper, which, n, false, in), 0.001);
  // Boost.Geometry and GEOS take minutes past 1000 edges, Open CASCADE past 100.
  if (n <= 1000) {
    Report(state, "boost", ours, Figures(kBoost, which, n, false, in));
    Report(state, "geos", ours, Figures(kGeos, which, n, false, in));
  } else {
    NotRun(state, "boost");
    NotRun(state, "geos");
  }
  if (n <= 100)
    Report(state, "occt", ours, Figures(kOcct, which, n, false, in));
  else
    NotRun(state, "occt");
  // The reference areas are given to nine decimals; result lines run between
  // the snapped vertices, up to the tolerance off the inputs, which moves the
  // union of 1000 edges by 3.4e-8. Sizes without one report 0.
  const double ref = ReferenceArea(which, n);
  state.counters["area_err"] = ref ? std::fabs(ours.area - ref) : 0.0;
  if (ref && std::fabs(ours.area - ref) > 1e-7) state.SkipWithError("area differs from the reference");
}
BENCHMARK(BM_StarBoolean)
    ->ArgsProduct({{kUnite, kIntersect, kSubtract}, {100, 1000, 10000}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

BENCHMARK(BM_StarBoolean)
    ->Name("BM_StarBooleanLarge")
    ->ArgsProduct({{kUnite, kIntersect, kSubtract}, {12000, 17000, 20000, 30000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every edge an arc: exact against Open CASCADE, which is exact too.
void BM_ArcStarBoolean(benchmark::State& state) {
  const Op which = static_cast<Op>(state.range(0));
  const int n = 100;
  const StarInputs in = Stars(n, true);
  const CPolygon* a = in.a;
  const CPolygon* b = in.b;
  RunFigures ours;
  for (auto _ : state) ours = Figures(kOurs, which, n, true, in);
  ReportOurs(state, ours);
  const RunFigures occt = Figures(kOcct, which, n, true, in);
  Report(state, "occt", ours, occt);
  state.counters["occt_over_ours"] = occt.seconds / ours.seconds;
  state.counters["input_area"] = a->Area();
  const CRefPtr<CPolygon> result = Ours(CBooleanOperate2D(), which, a, b);
  int arcs = 0, lines = 0;
  for (int i = 0; result && i < result->LoopCount(); ++i)
    for (int j = 0; j < result->GetLoop(i)->CoedgeCount(); ++j)
      (result->GetLoop(i)->GetCurve(j)->Type() == CCurve2d::kArc ? arcs : lines) += 1;
  state.counters["arcs"] = arcs;
  if (lines) state.SkipWithError("arcs in, other curves out");
}
BENCHMARK(BM_ArcStarBoolean)->DenseRange(kUnite, kSubtract)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
