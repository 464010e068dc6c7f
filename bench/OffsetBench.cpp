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

#include <chrono>
#include <clipper.hpp>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "body/occ/PlanarFace.h"
#include "core/RefPtr.h"
#include "curves/Line2d.h"
#include "region/Offset.h"
#include "topology/Polygon.h"

using namespace kora;

namespace {

struct SplitMix64 {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uni() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
};

std::vector<CVec2d> Star(int n, uint64_t seed) {
  SplitMix64 rng{seed};
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double u1 = rng.Uni(), u2 = rng.Uni();
    const double a = 2 * M_PI * (i + 0.2 * (u1 - 0.5)) / n;
    const double r = (i % 2 == 0 ? 1.0 : 0.5) * (1 + 0.05 * (u2 - 0.5));
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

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

// Clipper's mitre offset (limit 2) at 1e6 units per length; its area.
double ClipperOffset(const std::vector<CVec2d>& pts, double outward, double& seconds) {
  const double scale = 1e6;
  ClipperLib::Path path;
  for (const CVec2d& p : pts) path.emplace_back(std::llround(p.x * scale), std::llround(p.y * scale));
  ClipperLib::Paths out;
  seconds = BestSeconds([&] {
    ClipperLib::ClipperOffset co(2.0);
    co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    co.Execute(out, outward * scale);
  });
  double area = 0;
  for (const auto& p : out) area += ClipperLib::Area(p);
  return area / (scale * scale);
}

// Open CASCADE's offset of the face with arc joins; its area.
double OcctOffset(const CPolygon& star, double outward, double& seconds) {
  const TopoDS_Face face = PolygonFaces(star, new Geom_Plane(gp_Pln()), false).front();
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
  const std::vector<CVec2d> pts = Star(1000, 4);
  CRefPtr<CPolygon> star = new CPolygon;
  star->AddLoop(new CLoop(pts, true));
  // A positive distance moves a counter-clockwise loop inward.
  const double d = outward ? -0.05 : 0.05;
  std::vector<double> distances(pts.size(), d);
  if (perEdge) {
    SplitMix64 rng{11};
    for (double& v : distances) v = d * (0.75 + 0.5 * rng.Uni());
  }
  double area = 0;
  int loops = 0;
  for (auto _ : state) {
    CPolygon* out = nullptr;
    std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(star, out, distances.data()));
    CRefPtr<CPolygon> held(out);
    area = out ? out->Area() : 0;
    loops = out ? out->LoopCount() : 0;
    benchmark::DoNotOptimize(map.get());
  }
  const double ours = BestSeconds([&] {
    CPolygon* out = nullptr;
    std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(star, out, distances.data()));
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
