// 2D Booleans of the star workloads: our engine against Clipper, Boost.Geometry,
// GEOS and Open CASCADE's planar face Booleans, in the same run.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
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
#include <memory>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/region/BooleanOperate2D.h"
#include "support/Measure.h"
#include "support/OcctFaces.h"
#include "support/PeerShapes.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

namespace bg = boost::geometry;
using bench::BestSeconds;
using bench::BPolygon;
using BMulti = bg::model::multi_polygon<BPolygon>;

enum Op { kUnite, kIntersect, kSubtract };

CPolygon* Ours(const CBooleanOperate2D& op, Op which, const CPolygon* a, const CPolygon* b) {
  switch (which) {
    case kUnite: return op.Unite(a, b);
    case kIntersect: return op.Intersect(a, b);
    default: return op.Subtract(a, b);
  }
}

// Seconds of one Open CASCADE run, and the relative difference of its area from ours.
double OcctSeconds(Op which, const CPolygon& a, const CPolygon& b, double ourArea, double& areaError) {
  const TopoDS_Shape fa = bench::XYFaceCompound(a), fb = bench::XYFaceCompound(b);
  areaError = 1;
  return BestSeconds(
      [&] {
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        if (which == kUnite) op.reset(new BRepAlgoAPI_Fuse(fa, fb));
        if (which == kIntersect) op.reset(new BRepAlgoAPI_Common(fa, fb));
        if (which == kSubtract) op.reset(new BRepAlgoAPI_Cut(fa, fb));
        if (!op->IsDone()) return;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(op->Shape(), props);
        areaError = std::fabs(props.Mass() - ourArea) / ourArea;
      },
      1);
}

double ReferenceArea(Op which, int n) {
  static const double k100[] = {1.907232792, 1.221984875, 0.342623958};
  static const double k1000[] = {1.948506333, 1.189544641, 0.379480846};
  return n == 100 ? k100[which] : (n == 1000 ? k1000[which] : 0);
}

void BM_StarBoolean(benchmark::State& state) {
  const Op which = static_cast<Op>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const std::vector<CVec2d> pa = bench::Star(n, 4), pb = bench::TurnedAndMoved(pa);
  const CRefPtr<CPolygon> a = bench::LinePolygon(pa), b = bench::LinePolygon(pb);
  CBooleanOperate2D op;
  CRefPtr<CPolygon> result;
  for (auto _ : state) result = Ours(op, which, a, b);
  const double ours = BestSeconds([&] { result = Ours(op, which, a, b); });

  const ClipperLib::Path ca = bench::ClipperPath(pa), cb = bench::ClipperPath(pb);
  const ClipperLib::ClipType clipType[] = {ClipperLib::ctUnion, ClipperLib::ctIntersection, ClipperLib::ctDifference};
  const double clipper = BestSeconds([&] {
    ClipperLib::Clipper c;
    c.AddPath(ca, ClipperLib::ptSubject, true);
    c.AddPath(cb, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(clipType[which], out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    benchmark::DoNotOptimize(out.size());
  });

  // At 10,000 edges the stars cross some two million times: Boost.Geometry and
  // GEOS take minutes there, so only Clipper runs beside us.
  const bool all = n <= 1000;
  const BPolygon ba = bench::BoostPolygon(pa), bb = bench::BoostPolygon(pb);
  const double boost = !all ? 0 : BestSeconds([&] {
    BMulti out;
    if (which == kUnite) bg::union_(ba, bb, out);
    if (which == kIntersect) bg::intersection(ba, bb, out);
    if (which == kSubtract) bg::difference(ba, bb, out);
    benchmark::DoNotOptimize(out.size());
  });

  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSGeometry* ga = bench::GeosPolygon(geos, pa);
  GEOSGeometry* gb = bench::GeosPolygon(geos, pb);
  const double geosTime = !all ? 0 : BestSeconds([&] {
    GEOSGeometry* out = which == kUnite       ? GEOSUnion_r(geos, ga, gb)
                        : which == kIntersect ? GEOSIntersection_r(geos, ga, gb)
                                              : GEOSDifference_r(geos, ga, gb);
    GEOSGeom_destroy_r(geos, out);
  });
  GEOSGeom_destroy_r(geos, ga);
  GEOSGeom_destroy_r(geos, gb);
  GEOS_finish_r(geos);

  state.counters["ours_us"] = ours * 1e6;
  state.counters["clipper_us"] = clipper * 1e6;
  state.counters["ratio_clipper"] = ours / clipper;
  if (all) {
    state.counters["ratio_boost"] = ours / boost;
    state.counters["ratio_geos"] = ours / geosTime;
  }
  if (n <= 100) {
    double areaError = 0;
    state.counters["occt_over_ours"] = OcctSeconds(which, *a, *b, result ? result->Area() : 0, areaError) / ours;
    state.counters["occt_area_err"] = areaError;
  }
  state.counters["loops"] = result ? result->LoopCount() : 0;
  if (const double ref = ReferenceArea(which, n)) {
    // The reference areas are given to nine decimals.
    const double err = result ? std::fabs(result->Area() - ref) : 1;
    state.counters["area_err"] = err;
    if (err > 1e-9) state.SkipWithError("area differs from the reference");
  }
}
BENCHMARK(BM_StarBoolean)
    ->ArgsProduct({{kUnite, kIntersect, kSubtract}, {100, 1000, 10000}})
    ->Unit(benchmark::kMicrosecond);

// Every edge an arc: exact against Open CASCADE, which is exact too.
void BM_ArcStarBoolean(benchmark::State& state) {
  const Op which = static_cast<Op>(state.range(0));
  const int n = 100;
  const std::vector<CVec2d> pa = bench::Star(n, 4);
  const CRefPtr<CPolygon> a = bench::ArcPolygon(pa, 0.25 * kPi / n), b = bench::ArcPolygon(bench::TurnedAndMoved(pa), 0.25 * kPi / n);
  CBooleanOperate2D op;
  CRefPtr<CPolygon> result;
  for (auto _ : state) result = Ours(op, which, a, b);
  const double ours = BestSeconds([&] { result = Ours(op, which, a, b); });
  state.counters["ours_us"] = ours * 1e6;
  double areaError = 0;
  state.counters["occt_over_ours"] = OcctSeconds(which, *a, *b, result ? result->Area() : 0, areaError) / ours;
  state.counters["occt_area_err"] = areaError;
  state.counters["input_area"] = a->Area();
  state.counters["area"] = result ? result->Area() : 0;
  int arcs = 0, lines = 0;
  for (int i = 0; result && i < result->LoopCount(); ++i)
    for (int j = 0; j < result->GetLoop(i)->CoedgeCount(); ++j)
      (result->GetLoop(i)->GetCurve(j)->Type() == CCurve2d::kArc ? arcs : lines) += 1;
  state.counters["arcs"] = arcs;
  if (lines) state.SkipWithError("arcs in, other curves out");
}
BENCHMARK(BM_ArcStarBoolean)->DenseRange(kUnite, kSubtract)->Unit(benchmark::kMicrosecond);

}  // namespace
