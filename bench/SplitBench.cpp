// Splitting the star workload by a line: our splitter (both sides as
// regions, in one arrangement) against Clipper clipping the star by the two
// half-planes, in the same run.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/region/PolySplit.h"
#include "support/Measure.h"
#include "support/PeerShapes.h"
#include "support/StarPolygon.h"
#include "kora/topology/Polygon.h"

namespace {

using kora::CCoedgeList;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;

// Cuts a star of n points along one horizontal line on both sides and reports each side's time in
// microseconds and their ratio. The closure around our splitter serves the benchmark loop first
// and then the separate measurement, and each run overwrites the shared area sum. The last sum is
// set against the uncut star, so area_err shows how much area the split lost or gained.
void BM_StarSplitByLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<CVec2d> pts = bench::Star(n, 4);
  const CRefPtr<CPolygon> star = bench::LinePolygon(pts);
  const double y = 0.013;
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList(std::vector<CVec2d>{{-2, y}, {2, y}});
  kora::CPolySplit split;
  double area = 0;
  auto ours = [&] {
    // Both outputs start as null on every run, and a side left null counts as zero area; freeing
    // the pieces is part of our measured time.
    CPolygon *first = nullptr, *second = nullptr;
    split.BinarySplit(star, cutter, &first, &second, nullptr, kora::kExtendCurve);
    area = (first ? first->Area() : 0) + (second ? second->Area() : 0);
    kora::Free(first);
    kora::Free(second);
  };
  for (auto _ : state) ours();
  const double oursTime = bench::BestSeconds(ours);

  const ClipperLib::Path path = bench::ClipperPath(pts);
  // The rectangles meet at y = 0.013 and together fill the square from -2 to 2.
  const ClipperLib::Path halves[2] = {bench::ClipperPath({{-2, y}, {2, y}, {2, 2}, {-2, 2}}),
                                      bench::ClipperPath({{-2, -2}, {2, -2}, {2, y}, {-2, y}})};
  const double clipper = bench::BestSeconds([&] {
    for (const ClipperLib::Path& half : halves) {
      // A new clipper for each half keeps the other half's clip path out of the intersection.
      ClipperLib::Clipper c;
      c.AddPath(path, ClipperLib::ptSubject, true);
      c.AddPath(half, ClipperLib::ptClip, true);
      ClipperLib::Paths out;
      c.Execute(ClipperLib::ctIntersection, out);
      benchmark::DoNotOptimize(out.size());
    }
  });
  state.counters["ours_us"] = oursTime * 1e6;
  state.counters["clipper_us"] = clipper * 1e6;
  state.counters["ratio_clipper"] = oursTime / clipper;
  state.counters["area_err"] = std::fabs(area - star->Area());
}
BENCHMARK(BM_StarSplitByLine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
