// Offsets of the 1000-edge star by 0.05 outward and inward, uniform and per
// edge: ours against Clipper's mitre offset and Open CASCADE's arc offset,
// in the same run, each side with the same warm-up and repetitions and its
// peak memory from a fresh process of its own. Every side must give one ring; the uniform
// offset must have Clipper's mitre area (arc joins have another).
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
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "kora/offset/Offset.h"
#include "support/FreshRun.h"
#include "support/OcctFaces.h"
#include "support/PeerShapes.h"
#include "support/SplitMix64.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"

using namespace kora;

namespace {

using bench::RunFigures;

enum Side { kOurs, kClipper, kOcctArc };

// Clipper's mitre offset (limit 2) at 1e6 units per length.
RunFigures ClipperOffset(int reps, const std::vector<CVec2d>& pts, double outward) {
  const ClipperLib::Path path = bench::ClipperPath(pts);
  ClipperLib::Paths out;
  return bench::MeasureRun(
      reps ? 2 : 0, reps, [&] { bench::ClipperMitreOffset(path, outward, out); },
      [&](double& area, long& loops) {
        area = 0;
        for (const auto& p : out) area += ClipperLib::Area(p);
        area /= bench::kClipperScale * bench::kClipperScale;
        loops = static_cast<long>(out.size());
      });
}

// Open CASCADE's offset of the face with arc joins.
RunFigures OcctOffset(int reps, const CPolygon& star, double outward) {
  const TopoDS_Face face = bench::XYFaces(star).front();
  TopoDS_Shape shape;
  return bench::MeasureRun(
      reps ? 2 : 0, reps,
      [&] {
        BRepOffsetAPI_MakeOffset mo(face, GeomAbs_Arc);
        mo.Perform(outward);
        shape = mo.IsDone() ? mo.Shape() : TopoDS_Shape();
      },
      [&](double& area, long& loops) {
        area = 0;
        loops = 0;
        if (shape.IsNull()) return;
        for (TopExp_Explorer wires(shape, TopAbs_WIRE); wires.More(); wires.Next()) ++loops;
        BRepBuilderAPI_MakeFace mf(new Geom_Plane(gp_Pln()),
                                   TopoDS::Wire(TopExp_Explorer(shape, TopAbs_WIRE).Current()));
        GProp_GProps props;
        BRepGProp::SurfaceProperties(mf.Face(), props);
        area = std::fabs(props.Mass());
      });
}

void Report(benchmark::State& state, const char* name, const RunFigures& ours, const RunFigures& peer) {
  const std::string key(name);
  state.counters[key + "_ms"] = peer.seconds * 1e3;
  state.counters[key + "_mb"] = peer.peakMb;
  state.counters[key + "_area"] = peer.area;
  state.counters["ours_over_" + key] = ours.seconds / peer.seconds;
  if (!peer.ok || peer.loops != ours.loops) state.SkipWithError((key + " gives another number of rings").c_str());
}

RunFigures OursOffset(int reps, const CPolygon& star, const std::vector<double>& distances) {
  CRefPtr<CPolygon> result;
  return bench::MeasureRun(
      reps ? 2 : 0, reps,
      [&] {
        CPolygon* out = nullptr;
        const std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(&star, out, distances));
        result = out;
      },
      [&](double& area, long& loops) {
        area = result ? result->Area() : 0;
        loops = result ? result->LoopCount() : 0;
      });
}

// One side's offset of the 1000-edge star, outward or inward, by uniform or
// per-edge distances; reps 0: one run, its memory measured.
RunFigures SideOffset(Side side, bool outward, bool perEdge, int reps) {
  const std::vector<CVec2d> pts = bench::Star(1000, 4);
  const CRefPtr<CPolygon> star = bench::LinePolygon(pts);
  if (side == kClipper) return ClipperOffset(reps, pts, outward ? 0.05 : -0.05);
  if (side == kOcctArc) return OcctOffset(reps, *star, outward ? 0.05 : -0.05);
  // A positive distance moves a counter-clockwise loop inward.
  const double d = outward ? -0.05 : 0.05;
  std::vector<double> distances(pts.size(), d);
  if (perEdge) {
    bench::SplitMix64 rng{11};
    for (double& v : distances) v = d * (0.75 + 0.5 * rng.Uni());
  }
  return OursOffset(reps, *star, distances);
}

// Args: side, outward, per edge.
RunFigures FreshOffsetRun(const std::vector<long>& args) {
  if (args.size() != 3) return {};
  return SideOffset(static_cast<Side>(args[0]), args[1] != 0, args[2] != 0, 0);
}
const bench::RegisterFreshJob kFreshOffsetRun("star_offset", FreshOffsetRun);

// Timed here, seven runs after two; the peak memory of one run in a fresh process.
RunFigures Figures(Side side, bool outward, bool perEdge) {
  const RunFigures fresh = bench::RunFresh("star_offset", {side, outward ? 1 : 0, perEdge ? 1 : 0});
  RunFigures figures = SideOffset(side, outward, perEdge, 7);
  figures.peakMb = fresh.peakMb;
  figures.ok = figures.ok && fresh.ok;
  return figures;
}

// Args: outward (1) or inward (0); uniform (0) or per-edge distances (1).
void BM_StarOffset(benchmark::State& state) {
  const bool outward = state.range(0) == 1;
  const bool perEdge = state.range(1) == 1;
  RunFigures ours;
  for (auto _ : state) ours = Figures(kOurs, outward, perEdge);
  state.counters["area"] = ours.area;
  state.counters["loops"] = static_cast<double>(ours.loops);
  state.counters["ours_ms"] = ours.seconds * 1e3;
  state.counters["ours_mb"] = ours.peakMb;
  if (!ours.ok) state.SkipWithError("ours did not finish");
  const RunFigures clipper = Figures(kClipper, outward, perEdge);
  Report(state, "clipper", ours, clipper);
  if (!perEdge && std::fabs(clipper.area - ours.area) > 1e-5 * ours.area)
    state.SkipWithError("the uniform offset's area differs from Clipper's mitre area");
  Report(state, "occt_arc", ours, Figures(kOcctArc, outward, perEdge));
}
BENCHMARK(BM_StarOffset)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
