#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_ListOfShape.hxx>

#include <cmath>
#include <vector>

#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/curves/Line2d.h"
#include "support/Measure.h"
#include "support/WallOutline.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

// The same prism made with Open CASCADE alone: a polygon wire, a face, a prism.
TopoDS_Shape DirectPrism(const std::vector<CVec2d>& points, double height) {
  BRepBuilderAPI_MakePolygon wire;
  for (const CVec2d& p : points) wire.Add(gp_Pnt(p.x, p.y, 0));
  wire.Close();
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, height), true).Shape();
}

// The union as our layer makes it: fuzzy value g_DistEpsilon, operands left
// untouched, one thread; with merge, same-domain faces united afterwards.
TopoDS_Shape DirectFuse(const TopoDS_Shape& a, const TopoDS_Shape& b, bool merge) {
  BRepAlgoAPI_Fuse fuse;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(a);
  tools.Append(b);
  fuse.SetArguments(arguments);
  fuse.SetTools(tools);
  fuse.SetFuzzyValue(g_DistEpsilon);
  fuse.SetNonDestructive(true);
  fuse.SetRunParallel(false);
  fuse.Build();
  if (!merge) return fuse.Shape();
  ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), true, true, false);
  unify.SetLinearTolerance(g_DistEpsilon);
  unify.SetAngularTolerance(g_AngleEpsilon);
  unify.Build();
  return unify.Shape();
}

template <class F>
double Seconds(const F& f) {
  return bench::BestSeconds(f, 1);
}

// Each iteration runs our layer and Open CASCADE on the same input, in
// alternating order; the counters give both mean times and their ratio.
template <class Ours, class Direct>
void SideBySide(benchmark::State& state, const Ours& ours, const Direct& direct) {
  double oursTotal = 0, directTotal = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      oursTotal += Seconds(ours);
      directTotal += Seconds(direct);
    } else {
      directTotal += Seconds(direct);
      oursTotal += Seconds(ours);
    }
    oursFirst = !oursFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1e3 * oursTotal / n;
  state.counters["occt_ms"] = 1e3 * directTotal / n;
  state.counters["ratio"] = oursTotal / directTotal;
}

void BM_ExtrudeWall(benchmark::State& state) {
  const bool checked = state.range(0) != 0;
  const std::vector<CVec2d> points = bench::WallOutline({0, 0}, 0);
  const CRefPtr<CPolygon> polygon = bench::WallPolygon(points);
  const GBodyBuilder builder(checked, checked);
  SideBySide(
      state,
      [&] {
        CRefPtr<CBody> body = builder.ExtrudeBody(CCoord3d(), polygon, {0, 0, 1}, 3000, nullptr);
        benchmark::DoNotOptimize(body.get());
      },
      [&] { benchmark::DoNotOptimize(DirectPrism(points, 3000)); });
}
BENCHMARK(BM_ExtrudeWall)->Arg(0)->Arg(1)->ArgName("checked")->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UniteWalls(benchmark::State& state) {
  const bool checked = state.range(0) != 0;
  // Two curved walls of different heights that cross each other twice.
  const std::vector<CVec2d> a = bench::WallOutline({0, 0}, 0), b = bench::WallOutline({3000, -2000}, kPi / 8);
  const GBodyBuilder builder(false, false);
  const CRefPtr<CBody> wallA = builder.ExtrudeBody(CCoord3d(), bench::WallPolygon(a), {0, 0, 1}, 3000, nullptr);
  const CRefPtr<CBody> wallB = builder.ExtrudeBody(CCoord3d(), bench::WallPolygon(b), {0, 0, 1}, 2500, nullptr);
  // Open CASCADE gets the very B-reps our bodies hold, so that the ratio is the layer's own cost.
  const TopoDS_Shape directA = CBodyAccess::Get(*wallA), directB = CBodyAccess::Get(*wallB);
  const CBooleanOperate op(checked, checked, checked, checked);
  SideBySide(
      state,
      [&] {
        CRefPtr<CBody> u = op.Unite(wallA, wallB, nullptr);
        benchmark::DoNotOptimize(u.get());
      },
      [&] { benchmark::DoNotOptimize(DirectFuse(directA, directB, checked)); });
}
// With every flag set our layer also checks both operands and the result
// and merges faces; Open CASCADE then merges faces too, so both do the same work.
BENCHMARK(BM_UniteWalls)->Arg(0)->Arg(1)->ArgName("checked")->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
