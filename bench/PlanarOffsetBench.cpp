// The library's offsets of an n-edge star by 0.05 inward, every other edge
// selected: the free offsetPolygon (selection looked up per coedge, the loop
// checked and cloned) against the kernel offset with the same distances and
// Clipper's mitre offset of the whole star, in the same run.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/offset/Offset.h"
#include "support/Measure.h"
#include "support/PeerShapes.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"
#include "tova/Offset2d.h"

using namespace kora;

namespace {

using bench::BestSeconds;

double ClipperSeconds(const std::vector<CVec2d>& pts, double inward) {
  const ClipperLib::Path path = bench::ClipperPath(pts);
  return BestSeconds([&] {
    ClipperLib::Paths out;
    bench::ClipperMitreOffset(path, -inward, out);
  });
}

void BM_SelectedEdgeOffset(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double d = 0.05;
  const std::vector<CVec2d> pts = bench::RegularStar(n);
  const CRefPtr<CPolygon> star = bench::LinePolygon(pts);
  std::vector<std::pair<int, int>> selection;
  std::vector<double> distances(n, 0.0);
  for (int j = 0; j < n; j += 2) {
    selection.emplace_back(0, j);
    distances[j] = d;
  }
  double area = 0;
  for (auto _ : state) {
    CPolygon* out = nullptr;
    benchmark::DoNotOptimize(offsetPolygon(star, selection, d, out));
    CRefPtr<CPolygon> held(out);
    area = out ? out->Area() : 0;
  }
  const double library = BestSeconds([&] {
    CPolygon* out = nullptr;
    offsetPolygon(star, selection, d, out);
    Free(out);
  });
  int kernelLoops = 0;
  const double kernel = BestSeconds([&] {
    CPolygon* out = nullptr;
    std::unique_ptr<COffsetCoedgeMap> map(CoedgeListOffset(star->GetLoop(0), out, distances));
    kernelLoops = out ? out->LoopCount() : 0;
    Free(out);
  });
  const double clipper = ClipperSeconds(pts, d);
  // Area 0 when the offset is not one loop (kernel_loops tells how many).
  state.counters["area"] = area;
  state.counters["kernel_loops"] = kernelLoops;
  state.counters["library_ms"] = library * 1e3;
  state.counters["kernel_ms"] = kernel * 1e3;
  state.counters["clipper_mitre_ms"] = clipper * 1e3;
  state.counters["library_over_kernel"] = library / kernel;
  state.counters["library_over_clipper"] = library / clipper;
}
BENCHMARK(BM_SelectedEdgeOffset)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
