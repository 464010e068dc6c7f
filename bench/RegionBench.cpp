// 2D Booleans of the star workloads: our engine against Clipper, Boost.Geometry,
// GEOS and Open CASCADE's planar face Booleans, in the same run. Every side
// gets the same warm-up and repetitions, its peak memory is measured in a
// child run, and its area and ring count must agree with ours at every size.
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
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/region/BooleanOperate2D.h"
#include "support/ChildRun.h"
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

CPolygon* Ours(const CBooleanOperate2D& op, Op which, const CPolygon* a, const CPolygon* b) {
  switch (which) {
    case kUnite: return op.Unite(a, b);
    case kIntersect: return op.Intersect(a, b);
    default: return op.Subtract(a, b);
  }
}

// Warm-up runs and measured runs at a size, the same for every side; past
// 10,000 edges one run in a child gives time and memory at once.
struct Counts {
  int warmups, reps;
};
Counts CountsFor(int n) { return n <= 1000 ? Counts{2, 7} : (n <= 10000 ? Counts{1, 3} : Counts{0, 0}); }

template <class Run, class Read>
RunFigures Measure(int n, const Run& run, const Read& read) {
  const Counts counts = CountsFor(n);
  return bench::MeasureRun(counts.warmups, counts.reps, run, read);
}

// Reports a peer's figures beside ours; a peer that disagrees with us fails
// the run: areas within 1e-5 (Clipper rounds to its grid), rings within 0.1% of
// Clipper's and 1% of the others' (their thin rings are counted as they come).
void Report(benchmark::State& state, const char* name, const RunFigures& ours, const RunFigures& peer,
            double ringShare = 0.01) {
  const std::string key(name);
  state.counters[key + "_us"] = peer.seconds * 1e6;
  state.counters[key + "_mb"] = peer.peakMb;
  state.counters["ours_over_" + key] = ours.seconds / peer.seconds;
  const double areaError = std::fabs(peer.area - ours.area) / std::max(ours.area, 1e-300);
  state.counters[key + "_area_err"] = areaError;
  state.counters[key + "_loops"] = static_cast<double>(peer.loops);
  if (!peer.ok || areaError > 1e-5 || std::labs(peer.loops - ours.loops) > ringShare * ours.loops + 0.5)
    state.SkipWithError((key + " disagrees with ours (area or rings)").c_str());
}

RunFigures OursFigures(int n, Op which, const CPolygon& a, const CPolygon& b) {
  const CBooleanOperate2D op;
  CRefPtr<CPolygon> result;
  return Measure(
      n, [&] { result = Ours(op, which, &a, &b); },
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

RunFigures ClipperFigures(int n, Op which, const std::vector<CVec2d>& pa, const std::vector<CVec2d>& pb) {
  const ClipperLib::Path ca = bench::ClipperPath(pa), cb = bench::ClipperPath(pb);
  const ClipperLib::ClipType clipType[] = {ClipperLib::ctUnion, ClipperLib::ctIntersection, ClipperLib::ctDifference};
  ClipperLib::Paths out;
  return Measure(
      n,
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
        for (const ClipperLib::Path& path : out) {
          const double ringArea = ClipperLib::Area(path);
          if (std::fabs(ringArea) <= 0.5 * tol * RingLength(path)) continue;
          area += ringArea;
          ++loops;
        }
        area /= bench::kClipperScale * bench::kClipperScale;
      });
}

RunFigures BoostFigures(int n, Op which, const std::vector<CVec2d>& pa, const std::vector<CVec2d>& pb) {
  const BPolygon ba = bench::BoostPolygon(pa), bb = bench::BoostPolygon(pb);
  BMulti out;
  return Measure(
      n,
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

RunFigures GeosFigures(int n, Op which, const std::vector<CVec2d>& pa, const std::vector<CVec2d>& pb) {
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSGeometry* ga = bench::GeosPolygon(geos, pa);
  GEOSGeometry* gb = bench::GeosPolygon(geos, pb);
  GEOSGeometry* out = nullptr;
  const RunFigures figures = Measure(
      n,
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
RunFigures OcctFigures(int n, Op which, const CPolygon& a, const CPolygon& b) {
  const TopoDS_Shape fa = bench::XYFaceCompound(a), fb = bench::XYFaceCompound(b);
  TopoDS_Shape out;
  return Measure(
      n,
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
// failed check is reported, not an error of the run: the stars' tips are
// thinner than the tolerance, and results touch themselves within it there.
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
  const std::vector<CVec2d> pa = bench::Star(n, 4), pb = bench::TurnedAndMoved(pa);
  const CRefPtr<CPolygon> a = bench::LinePolygon(pa), b = bench::LinePolygon(pb);
  RunFigures ours;
  for (auto _ : state) ours = OursFigures(n, which, *a, *b);
  ReportOurs(state, ours);
  ReportValidity(state, which, *a, *b);
  Report(state, "clipper", ours, ClipperFigures(n, which, pa, pb), 0.001);
  // Boost.Geometry and GEOS take minutes past 1000 edges, Open CASCADE past 100.
  if (n <= 1000) {
    Report(state, "boost", ours, BoostFigures(n, which, pa, pb));
    Report(state, "geos", ours, GeosFigures(n, which, pa, pb));
  }
  if (n <= 100) Report(state, "occt", ours, OcctFigures(n, which, *a, *b));
  if (const double ref = ReferenceArea(which, n)) {
    // The reference areas are given to nine decimals; result lines run
    // between the snapped vertices, up to the tolerance off the inputs, which
    // moves the union of 1000 edges by 3.4e-8.
    state.counters["area_err"] = std::fabs(ours.area - ref);
    if (std::fabs(ours.area - ref) > 1e-7) state.SkipWithError("area differs from the reference");
  }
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
  const std::vector<CVec2d> pa = bench::Star(n, 4);
  const CRefPtr<CPolygon> a = bench::ArcPolygon(pa, 0.25 * kPi / n),
                          b = bench::ArcPolygon(bench::TurnedAndMoved(pa), 0.25 * kPi / n);
  RunFigures ours;
  for (auto _ : state) ours = OursFigures(n, which, *a, *b);
  ReportOurs(state, ours);
  const RunFigures occt = OcctFigures(n, which, *a, *b);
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
