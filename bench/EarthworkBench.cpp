// The edge slope builder on a pit outline of 100 edges (a star of tips at
// 40 m and notches at 30 m, so half its corners are re-entrant): createBody
// without sections against the bare clone and face merge of the base body it
// comes down to, and the range strip of every coedge against the kernel's
// one-coedge offset and subtraction that each strip starts from.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "kora/body/ExtrudedBody.h"
#include "kora/core/RefPtr.h"
#include "kora/offset/Offset.h"
#include "kora/region/BooleanOperate2D.h"
#include "support/Measure.h"
#include "support/StarPolygon.h"
#include "tova/EdgeSlopeBuilder.h"

using namespace kora;

namespace {

constexpr int kEdges = 100;
constexpr double kDepth = 6000;
constexpr double kStrip = -2000;  // 2 m outward

CRefPtr<CPolygon> PitOutline() {
  std::vector<CVec2d> pts = bench::RegularStar(kEdges);
  for (CVec2d& p : pts) p *= p.Length() > 0.75 ? 40000.0 : 60000.0;
  return bench::LinePolygon(pts);
}

CRefPtr<CBody> BaseBody(CPolygon* outline) {
  CCoord3d frame;
  frame.O = CVec3d(0, 0, -kDepth);
  return new CExtrudedBody(frame, kDepth, outline, true);
}

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Both sides get the same warm-up and rounds, each checking its result every
// time; reports the ratio and returns our best seconds.
template <class Ours, class Peer>
double RunSideBySide(benchmark::State& state, const Ours& ours, const Peer& peer) {
  for (auto _ : state) ours();
  ours();
  peer();
  const double oursSeconds = bench::BestSeconds(ours, 5);
  const double peerSeconds = bench::BestSeconds(peer, 5);
  bench::ReportPeerRatio(state, oursSeconds * 1e9, peerSeconds * 1e9);
  return oursSeconds;
}

void BM_CreateBodyWithoutSections(benchmark::State& state) {
  CRefPtr<CPolygon> outline = PitOutline();
  CRefPtr<CBody> base = BaseBody(outline);
  Check(!base->IsEmpty(), "base body");
  const double volume = base->Volume();
  TovaEdgeSlopeBuilder builder;
  TovaEdgeSlopeBuilder::ShapeParam param;
  param.outline = outline;
  param.baseBody = base;
  TovaEdgeSlopeBuilder::SectionInfos sections(1, std::vector<std::vector<TovaEdgeSlopeSection*>>(kEdges));
  auto ours = [&] {
    CRefPtr<CBody> body = builder.createBody(&param, &sections);
    Check(body && std::fabs(body->Volume() - volume) < 1e-9 * volume, "createBody volume");
  };
  auto peer = [&] {
    CRefPtr<CBody> body = base->Clone();
    body->MergeFaces(0.0001, 0.00005, nullptr);
    Check(std::fabs(body->Volume() - volume) < 1e-9 * volume, "clone volume");
  };
  RunSideBySide(state, ours, peer);
}
BENCHMARK(BM_CreateBodyWithoutSections)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OffsetPolyOnEachCoedge(benchmark::State& state) {
  CRefPtr<CPolygon> outline = PitOutline();
  TovaEdgeSlopeBuilder builder;
  builder.registerPolygon(outline);
  const CLoop* loop = outline->GetLoop(0);
  auto ours = [&] {
    for (int i = 0; i < kEdges; ++i) {
      CRefPtr<CPolygon> strip = builder.createOffsetPoly(loop->GetCoedge(i), kStrip, 0, 0, false, false);
      // Outward strips end square: at most the band along the edge.
      const double band = loop->GetCurve(i)->Length() * -kStrip;
      Check(strip && strip->Area() > 0.5 * band && strip->Area() < band * (1 + 1e-9), "strip area");
    }
  };
  CBooleanOperate2D boolean;
  std::vector<double> distances(kEdges, 0.0);
  auto peer = [&] {
    for (int i = 0; i < kEdges; ++i) {
      distances[i] = kStrip;
      CPolygon* offset = nullptr;
      std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(outline, offset, distances));
      CRefPtr<CPolygon> held = offset;
      CRefPtr<CPolygon> strip = boolean.Subtract(offset, outline);
      distances[i] = 0;
      Check(strip && strip->Area() > 0, "kernel strip area");
    }
  };
  state.counters["ours_per_coedge_us"] = RunSideBySide(state, ours, peer) / kEdges * 1e6;
}
BENCHMARK(BM_OffsetPolyOnEachCoedge)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
