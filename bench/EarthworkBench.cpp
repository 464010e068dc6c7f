// The edge slope builder on a pit outline of 100 edges (a star of tips at
// 40 m and notches at 30 m, so half its corners are re-entrant): createBody
// without sections against the bare clone and face merge of the base body it
// comes down to, and the range strip of every coedge against the kernel's
// one-coedge offset and subtraction that each strip starts from. Then whole
// pits with slopes: the example pit and star pits with an inner and an
// outer slope on every edge, their time split by stage, their caches and
// Booleans counted, and the run's final unions beside the same unions made
// by Open CASCADE directly.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_ListOfShape.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "examples/pit/FoundationPit.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/core/RefPtr.h"
#include "kora/offset/Offset.h"
#include "kora/region/BooleanOperate2D.h"
#include "support/Measure.h"
#include "support/StarPolygon.h"
#include "tova/EdgeSlopeBuilder.h"
#include "tova/EdgeSlopeSections.h"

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

using Stats = TovaEdgeSlopeBuilder::RunStats;

void ReportStages(benchmark::State& state, const Stats& stats, int runs) {
  Check(stats.rebuilt == 0, "a section body built twice");
  Check(stats.repeatedBooleans == 0, "a Boolean repeated");
  state.counters["sections_s"] = stats.sectionSeconds / runs;
  state.counters["trims_s"] = stats.trimSeconds / runs;
  state.counters["final_s"] = stats.finalSeconds / runs;
  state.counters["built"] = static_cast<double>(stats.built) / runs;
  state.counters["cache_hits"] = static_cast<double>(stats.cacheHits) / runs;
  state.counters["booleans"] = static_cast<double>(stats.booleans) / runs;
}

void BM_ExamplePit(benchmark::State& state) {
  Stats stats;
  tova_examples::FoundationPitOptions options;
  options.stats = &stats;
  int runs = 0;
  for (auto _ : state) {
    const tova_examples::FoundationPitResult pit = tova_examples::buildFoundationPit(options);
    Check(pit.body && pit.body->IsValid(), "example pit valid");
    Check(pit.body->Volume() > pit.embankmentVolume && pit.body->Volume() - pit.embankmentVolume < pit.envelopeVolume,
          "example pit volume");
    ++runs;
  }
  ReportStages(state, stats, runs);
}
BENCHMARK(BM_ExamplePit)->Unit(benchmark::kMillisecond)->Iterations(3);

// A star pit of n edges, tips at 34 m and notches at 30 m (half its corners
// re-entrant), 6 m deep: on every edge a 2 m berm and a 1 : 1.5 slope inside,
// and outside the filled platform's embankment (3 m crest, 1.5 m of fill at
// 1 : 1.5) in the ring round the pit.
struct StarPit {
  CRefPtr<CPolygon> outline, ring;
  std::vector<std::unique_ptr<TovaEdgeSlopeSection>> owned;
  TovaEdgeSlopeBuilder::SectionInfos sections;

  explicit StarPit(int n) : sections(1, std::vector<std::vector<TovaEdgeSlopeSection*>>(n)) {
    std::vector<CVec2d> pts = bench::RegularStar(n);
    for (CVec2d& p : pts) p *= p.Length() > 0.75 ? 34000.0 : 60000.0;
    outline = bench::LinePolygon(pts);
    ring = new CPolygon;
    ring->AddLoop(new CLoop(std::vector<CVec2d>{{-80000, -80000}, {80000, -80000}, {80000, 80000}, {-80000, 80000}},
                            true));
    CLoop* hole = outline->GetLoop(0)->Clone();
    hole->Reverse();
    ring->AddLoop(hole);
    const double clay = std::atan(1 / 1.5);
    for (int i = 0; i < n; ++i) {
      put(i, new TovaEdgeSlopeInnerSlopeSection(false, false, 2000, kDepth, clay));
      put(i, new TovaEdgeSlopeOuterSlopeSection(true, 3000, clay, ring, 1500, 0, 1500, 0, 1500, 0));
    }
  }
  void put(int coedge, TovaEdgeSlopeSection* section) {
    owned.emplace_back(section);
    sections[0][coedge].push_back(section);
  }
  // The bodies the run added, in its order.
  std::vector<CRefPtr<CBody>> pieces() const {
    std::vector<CRefPtr<CBody>> out;
    for (const auto& section : owned)
      if (CRefPtr<CBody> body = section->createBody(true)) out.push_back(body);
    return out;
  }
};

double OcctVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

void BM_StarPitWithSlopesOnEveryEdge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Stats stats;
  TovaEdgeSlopeBuilder builder;
  builder.setRunStats(&stats);
  TovaEdgeSlopeBuilder::ShapeParam param;
  std::unique_ptr<StarPit> last;
  double volume = 0;
  int runs = 0;
  for (auto _ : state) {
    // Sections serve one run.
    last = std::make_unique<StarPit>(n);
    param.outline = last->outline;
    CRefPtr<CBody> body = builder.createBody(&param, &last->sections);
    Check(body && body->IsValid(), "star pit valid");
    volume = body->Volume();
    // At most the envelope and twice the embankment's profile round the perimeter.
    double perimeter = 0;
    for (int i = 0; i < n; ++i) perimeter += last->outline->GetLoop(0)->GetCurve(i)->Length();
    const double embankment = 3000.0 * 1500 + 1500.0 * 2250 / 2;
    Check(volume > 0 && volume < last->outline->Area() * kDepth + 2 * perimeter * embankment, "star pit volume");
    ++runs;
  }
  builder.setRunStats(nullptr);
  ReportStages(state, stats, runs);
  state.counters["total_s"] = (stats.sectionSeconds + stats.trimSeconds + stats.finalSeconds) / runs;

  // The run's final union of the same section bodies: ours, and Open CASCADE's
  // general fuse of all of them at once.
  const std::vector<CRefPtr<CBody>> pieces = last->pieces();
  auto ours = [&] {
    CRefPtr<CBody> united = builder.uniteBodies(pieces);
    united->MergeFaces(0.0001, 0.00005, nullptr);
    Check(united->IsValid() && std::fabs(united->Volume() - volume) < 1e-6 * volume, "our union");
  };
  auto peer = [&] {
    TopTools_ListOfShape first, rest;
    first.Append(CBodyAccess::Get(*pieces.front()));
    for (size_t i = 1; i < pieces.size(); ++i) rest.Append(CBodyAccess::Get(*pieces[i]));
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(first);
    fuse.SetTools(rest);
    fuse.Build();
    const TopoDS_Shape united = fuse.Shape();
    Check(fuse.IsDone() && BRepCheck_Analyzer(united).IsValid() && std::fabs(OcctVolume(united) - volume) < 1e-6 * volume,
          "Open CASCADE union");
  };
  // One round each per repetition (--benchmark_repetitions gives the spread).
  const double oursSeconds = bench::MedianSeconds(ours, 0, 1);
  const double peerSeconds = bench::MedianSeconds(peer, 0, 1);
  bench::ReportPeerRatio(state, oursSeconds * 1e9, peerSeconds * 1e9);
}
BENCHMARK(BM_StarPitWithSlopesOnEveryEdge)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
