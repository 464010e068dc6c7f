// A storey of 40 elements built through the element functions, beside the
// same solids made by calling Open CASCADE directly: 16 walls with a door
// void each, 6 columns, a floor slab and a dome.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "kora/body/Body.h"
#include "kora/body/BooleanOperate.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "support/Measure.h"
#include "tova/ElementBodies.h"
#include "tova/OpeningBodies.h"
#include "tova/Polyhedron3d.h"
#include "tova/ShapeBuilders.h"

using namespace kora;

namespace {

// Builds the storey twice, through the element functions and from Open CASCADE primitives, each
// builder returning the summed volume of its solids. The benchmark compares the two sums before
// the timed loop and stops on a mismatch, then times one build of each side per iteration and
// reports mean milliseconds and the ratio. The constants here feed both builders, but the column
// section, slab and dome sizes are written out in each and must change together.
constexpr int kWalls = 16, kColumns = 6;
constexpr double kLength = 4000, kThick = 240, kHeight = 3000, kDoorW = 900, kDoorH = 2100;

double StoreyOurs() {
  double volume = 0;
  const CBooleanOperate cut(true, true, true, true);
  CRefPtr<CPolygon> door(createRectangle(kDoorW, kDoorH, CVec2d(0, kDoorH / 2)));
  for (int i = 0; i < kWalls; ++i) {
    const double y = i * 1000.0;
    CLine2d axis(CVec2d(0, y), CVec2d(kLength, y));
    CRefPtr<CBody> wall(TovaPolyhedron3d::createWall(&axis, kThick, kThick / 2, 0, kHeight, 0, kHeight));
    CRefPtr<CBody> hole(doBuildOpeningBody(CVec2d(kLength / 2, y), door, 0, kThick, 0, &axis, kThick, kThick / 2, 0,
                                           false, true, 0, 0, false));
    CRefPtr<CBody> rest(cut.Subtract(wall, hole, nullptr));
    // A null result adds nothing, so a failed cut surfaces as a volume mismatch: one wall is 4000
    // × 240 × 3000 less 900 × 240 × 2100, or 2.4264e9.
    volume += rest ? rest->Volume() : 0;
  }
  CRefPtr<CPolygon> section(createRectangle(400, 400, CVec2d(0, 0)));
  for (int i = 0; i < kColumns; ++i) {
    const CCoord3d frame;
    CRefPtr<CBody> column(CreateColumnBody(section, nullptr, CVec2d(0, 0), CVec2d(5000 + i * 1000.0, 0), 0, false,
                                           frame, kHeight, false));
    volume += column ? column->Volume() : 0;
  }
  CRefPtr<CPolygon> floor(createRectangle(12000, 16000, CVec2d(6000, 8000)));
  CRefPtr<CBody> slab(TovaPolyhedron3d::createColumn(floor, -200, 200));
  volume += slab ? slab->Volume() : 0;
  CRefPtr<CPolygon> room(createRectangle(6000, 6000, CVec2d(0, 0)));
  CRefPtr<CBody> dome(TovaPolyhedron3d::createSlab(room, CVec2d(0, 0), 200, kHeight, 10000, 3000, false));
  volume += dome ? dome->Volume() : 0;
  return volume;
}

// The properties are taken at unit density, so the mass is the volume.
double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

double StoreyDirect() {
  double volume = 0;
  for (int i = 0; i < kWalls; ++i) {
    const double y = i * 1000.0;
    const TopoDS_Shape wall = BRepPrimAPI_MakeBox(gp_Pnt(0, y - kThick / 2, 0), kLength, kThick, kHeight).Shape();
    // The door runs from x = 2000 - 450 = 1550 to 2450, through the full thickness of the wall.
    const TopoDS_Shape hole =
        BRepPrimAPI_MakeBox(gp_Pnt(kLength / 2 - kDoorW / 2, y - kThick / 2, 0), kDoorW, kThick, kDoorH).Shape();
    volume += Volume(BRepAlgoAPI_Cut(wall, hole).Shape());
  }
  // A box is placed by its corner, so the first column, centred on x = 5000, starts at 5000 - 200
  // = 4800.
  for (int i = 0; i < kColumns; ++i)
    volume += Volume(BRepPrimAPI_MakeBox(gp_Pnt(4800 + i * 1000.0, -200, 0), 400, 400, kHeight).Shape());
  volume += Volume(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -200), 12000, 16000, 200).Shape());
  // The dome: sphere radius 10000 rising 3000, 200 thick, cut to the room.
  const gp_Pnt centre(0, 0, kHeight + 3000 - 10000);
  // The centre lies at z = 3000 + 3000 - 10000 = -4000, so the outer sphere peaks at 6000 and the
  // inner one at 5800.
  const double inner = 10000 - 200;
  const TopoDS_Shape shell =
      BRepAlgoAPI_Cut(BRepPrimAPI_MakeSphere(centre, 10000).Shape(), BRepPrimAPI_MakeSphere(centre, inner).Shape())
          .Shape();
  // Starting at z = 3000, the prism leaves out the lower part of the shell. At the room's corners,
  // about 4243 from the axis, the inner sphere still stands near z = 4834, so the base does not
  // clip the dome.
  const TopoDS_Shape prism = BRepPrimAPI_MakeBox(gp_Pnt(-3000, -3000, kHeight), 6000, 6000, 20000).Shape();
  volume += Volume(BRepAlgoAPI_Common(shell, prism).Shape());
  return volume;
}

void BM_Storey(benchmark::State& state) {
  // Both sides build the same solids: their volumes agree.
  const double ours = StoreyOurs(), direct = StoreyDirect();
  // The negated <= also rejects a NaN volume, which a plain > would let through.
  if (!(std::fabs(ours - direct) <= 1e-6 * direct)) {
    state.SkipWithError("the two storeys differ in volume");
    return;
  }
  double oursTotal = 0, directTotal = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    auto runOurs = [&] { benchmark::DoNotOptimize(StoreyOurs()); };
    auto runDirect = [&] { benchmark::DoNotOptimize(StoreyDirect()); };
    if (oursFirst) {
      oursTotal += bench::BestSeconds(runOurs, 1);
      directTotal += bench::BestSeconds(runDirect, 1);
    } else {
      directTotal += bench::BestSeconds(runDirect, 1);
      oursTotal += bench::BestSeconds(runOurs, 1);
    }
    // Swapping the order each iteration spreads any effect of running first; the fixed six
    // iterations give each side three first turns, so keep that count even.
    oursFirst = !oursFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1e3 * oursTotal / n;
  state.counters["occt_ms"] = 1e3 * directTotal / n;
  state.counters["ratio"] = oursTotal / directTotal;
}
BENCHMARK(BM_Storey)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
