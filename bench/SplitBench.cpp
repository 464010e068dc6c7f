// Splitting a star by a line: our splitter (both sides as regions, in one
// arrangement) against Clipper clipping the star by the two half-planes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "core/RefPtr.h"
#include "region/PolySplit.h"
#include "topology/Loop.h"
#include "topology/Polygon.h"

namespace {

using kora::CCoedgeList;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;

// A regular star of n edges, tips at radius 1 and notches at 0.5.
std::vector<CVec2d> Star(int n) {
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = i % 2 ? 0.5 : 1.0;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

void BM_StarSplitByLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<CVec2d> pts = Star(n);
  const CRefPtr<CPolygon> star = new CPolygon;
  star->AddLoop(new kora::CLoop(pts, true));
  const double y = 0.013;  // off every vertex
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList(std::vector<CVec2d>{{-2, y}, {2, y}});
  kora::CPolySplit split;

  const double scale = 1e9;
  ClipperLib::Path path;
  for (const CVec2d& p : pts) path.push_back({ClipperLib::cInt(p.x * scale), ClipperLib::cInt(p.y * scale)});
  const ClipperLib::cInt cut = ClipperLib::cInt(y * scale), far = ClipperLib::cInt(2 * scale);
  const ClipperLib::Path halves[2] = {{{-far, cut}, {far, cut}, {far, far}, {-far, far}},
                                      {{-far, -far}, {far, -far}, {far, cut}, {-far, cut}}};

  double ours = 0, clipper = 0, area = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    CPolygon *first = nullptr, *second = nullptr;
    split.BinarySplit(star, cutter, &first, &second, nullptr, kora::kExtendCurve);
    area = (first ? first->Area() : 0) + (second ? second->Area() : 0);
    kora::Free(first);
    kora::Free(second);
    const auto t1 = std::chrono::steady_clock::now();
    for (const ClipperLib::Path& half : halves) {
      ClipperLib::Clipper c;
      c.AddPath(path, ClipperLib::ptSubject, true);
      c.AddPath(half, ClipperLib::ptClip, true);
      ClipperLib::Paths out;
      c.Execute(ClipperLib::ctIntersection, out);
      benchmark::DoNotOptimize(out.size());
    }
    const auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    clipper += std::chrono::duration<double>(t2 - t1).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours / runs * 1e6;
  state.counters["clipper_us"] = clipper / runs * 1e6;
  state.counters["ratio_clipper"] = ours / clipper;
  state.counters["area_err"] = std::fabs(area - star->Area());
}
BENCHMARK(BM_StarSplitByLine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
