// Offsets of the 1000-edge star by 0.05 outward and inward, uniform and per
// edge: ours against Clipper's mitre offset and Open CASCADE's arc offset,
// in the same run.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <Geom_Plane.hxx>
#include <gp_Pln.hxx>

#include <clipper.hpp>
#include <cmath>
#include <memory>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "kora/offset/Offset.h"
#include "support/Measure.h"
#include "support/OcctFaces.h"
#include "support/PeerShapes.h"
#include "support/SplitMix64.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"

using namespace kora;

namespace {

using bench::BestSeconds;

// Clipper's mitre offset (limit 2) at 1e6 units per length; its area.
double ClipperOffset(const std::vector<CVec2d>& pts, double outward, double& seconds) {
  const ClipperLib::Path path = bench::ClipperPath(pts);
  ClipperLib::Paths out;
  seconds = BestSeconds([&] { bench::ClipperMitreOffset(path, outward, out); });
  double area = 0;
  for (const auto& p : out) area += ClipperLib::Area(p);
  return area / (bench::kClipperScale * bench::kClipperScale);
}

// Open CASCADE's offset of the face with arc joins; its area.
double OcctOffset(const CPolygon& star, double outward, double& seconds) {
  const TopoDS_Face face = bench::XYFaces(star).front();
  TopoDS_Shape shape;
  seconds = BestSeconds(
      [&] {
        BRepOffsetAPI_MakeOffset mo(face, GeomAbs_Arc);
        mo.Perform(outward);
        if (mo.IsDone()) shape = mo.Shape();
      },
      1);
  if (shape.IsNull()) return 0;
  BRepBuilderAPI_MakeFace mf(new Geom_Plane(gp_Pln()), TopoDS::Wire(TopExp_Explorer(shape, TopAbs_WIRE).Current()));
  GProp_GProps props;
  BRepGProp::SurfaceProperties(mf.Face(), props);
  return std::fabs(props.Mass());
}

// Args: outward (1) or inward (0); uniform (0) or per-edge distances (1).
void BM_StarOffset(benchmark::State& state) {
  const bool outward = state.range(0) == 1;
  const bool perEdge = state.range(1) == 1;
  const std::vector<CVec2d> pts = bench::Star(1000, 4);
  const CRefPtr<CPolygon> star = bench::LinePolygon(pts);
  // A positive distance moves a counter-clockwise loop inward.
  const double d = outward ? -0.05 : 0.05;
  std::vector<double> distances(pts.size(), d);
  if (perEdge) {
    bench::SplitMix64 rng{11};
    for (double& v : distances) v = d * (0.75 + 0.5 * rng.Uni());
  }
  double area = 0;
  int loops = 0;
  for (auto _ : state) {
    CPolygon* out = nullptr;
    std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(star, out, distances));
    CRefPtr<CPolygon> held(out);
    area = out ? out->Area() : 0;
    loops = out ? out->LoopCount() : 0;
    benchmark::DoNotOptimize(map.get());
  }
  const double ours = BestSeconds([&] {
    CPolygon* out = nullptr;
    std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(star, out, distances));
    Free(out);
  });
  double clipperSeconds = 0, occtSeconds = 0;
  const double clipperArea = ClipperOffset(pts, outward ? 0.05 : -0.05, clipperSeconds);
  const double occtArea = OcctOffset(*star, outward ? 0.05 : -0.05, occtSeconds);
  state.counters["area"] = area;
  state.counters["loops"] = loops;
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["clipper_ms"] = clipperSeconds * 1e3;
  state.counters["clipper_area"] = clipperArea;
  state.counters["occt_arc_ms"] = occtSeconds * 1e3;
  state.counters["occt_arc_area"] = occtArea;
  state.counters["ours_over_clipper"] = ours / clipperSeconds;
  state.counters["occt_over_ours"] = occtSeconds / ours;
}
BENCHMARK(BM_StarOffset)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
