// A region of n copies of one unit square: uniting it, offsetting it and
// splitting it must cost about n log n, not the square of the copies (each
// copy's edges overlap every other copy's). Ours against Clipper on the
// same copies, in the same run.
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/offset/Offset.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/region/PolySplit.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "support/Measure.h"
#include "support/PeerShapes.h"

using namespace kora;

namespace {

using bench::BestSeconds;

enum Op { kUnite, kOffset, kSplit };

const std::vector<CVec2d> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

double ClipperArea(const ClipperLib::Paths& paths) {
  double area = 0;
  for (const ClipperLib::Path& p : paths) area += ClipperLib::Area(p);
  return area / (bench::kClipperScale * bench::kClipperScale);
}

// Our result's area (the two halves' for a split), or NaN when it fails.
double Ours(Op which, const CPolygon* copies, const CCoedgeList* cutter) {
  if (which == kUnite) {
    const CRefPtr<CPolygon> u = CBooleanOperate2D().Unite(copies, nullptr);
    return u ? u->Area() : NAN;
  }
  if (which == kOffset) {
    CPolygon* result = nullptr;
    delete PolygonOffset(copies, result, -0.1);
    const CRefPtr<CPolygon> held(result);
    return held ? held->Area() : NAN;
  }
  CPolygon *left = nullptr, *right = nullptr;
  const bool ok = CPolySplit().BinarySplit(copies, cutter, &left, &right, nullptr, kExtendNone);
  const CRefPtr<CPolygon> l(left), r(right);
  return ok && l && r ? l->Area() + r->Area() : NAN;
}

// Clipper's union of the copies, their mitre offset, or their intersections
// with the two half-planes of the cut.
double Peer(Op which, const ClipperLib::Paths& copies) {
  ClipperLib::Paths out;
  if (which == kOffset) {
    ClipperLib::Clipper merge;
    merge.AddPaths(copies, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    merge.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::ClipperOffset co(2.0);
    co.AddPaths(united, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    co.Execute(out, 0.1 * bench::kClipperScale);
    return ClipperArea(out);
  }
  if (which == kUnite) {
    ClipperLib::Clipper c;
    c.AddPaths(copies, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return ClipperArea(out);
  }
  double area = 0;
  for (double x0 : {-1.0, 0.5}) {
    ClipperLib::Clipper c;
    c.AddPaths(copies, ClipperLib::ptSubject, true);
    c.AddPath(bench::ClipperPath({{x0, -1}, {x0 + 1.5, -1}, {x0 + 1.5, 2}, {x0, 2}}), ClipperLib::ptClip, true);
    c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    area += ClipperArea(out);
  }
  return area;
}

void BM_CopiesOfOneSquare(benchmark::State& state) {
  const Op which = static_cast<Op>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  CRefPtr<CPolygon> copies = new CPolygon;
  ClipperLib::Paths paths;
  for (int i = 0; i < n; ++i) {
    copies->AddLoop(new CLoop(kSquare, true));
    paths.push_back(bench::ClipperPath(kSquare));
  }
  const CRefPtr<CLoop> cutter = new CLoop(std::vector<CVec2d>{{0.5, -1}, {0.5, 2}}, false);
  double ours = 0, peer = 0;
  for (auto _ : state) ours = Ours(which, copies, cutter);
  const double oursSeconds = BestSeconds([&] { ours = Ours(which, copies, cutter); });
  const double peerSeconds = BestSeconds([&] { peer = Peer(which, paths); });
  state.counters["ours_us"] = oursSeconds * 1e6;
  state.counters["clipper_us"] = peerSeconds * 1e6;
  state.counters["ratio_clipper"] = oursSeconds / peerSeconds;
  // The square, the square grown by 0.1 with mitred corners, the two halves.
  const double want = which == kOffset ? 1.44 : 1;
  state.counters["area_err"] = std::fabs(ours - want);
  if (!(std::fabs(ours - want) <= 1e-9) || !(std::fabs(peer - want) <= 1e-6))
    state.SkipWithError("an area differs from the square's");
}
BENCHMARK(BM_CopiesOfOneSquare)
    ->ArgsProduct({{kUnite, kOffset, kSplit}, {10, 100, 1000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
