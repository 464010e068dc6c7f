// Trimming a chain of 1000 curves with 100 cutters (single pick) against the
// kernel intersections behind it, in the same run: the intersections of
// every curve with the cutters whose boxes it meets (what the trim performs
// once per curve), and those of every curve with every cutter (what a trim
// without box pruning would perform).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/predicates/Curve2dMindist.h"
#include "support/Measure.h"
#include "tova/TrimCurve2d.h"

namespace {

using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CRefPtr;
using kora::CVec2d;

struct Workload {
  CRefPtr<CCoedgeList> chain;
  std::vector<CRefPtr<CCurve2d>> owned;
  std::vector<CCurve2d*> cutters;
  CVec2d pick;
};

// 0: a wave of lines and arcs along x, each cutter a short slanted line
// across it; 1: a zigzag in a band with long shallow cutters whose boxes
// cover half the chain.
Workload MakeWorkload(int kind) {
  Workload w;
  w.chain = new CCoedgeList;
  for (int i = 0; i < 1000; ++i) {
    if (kind == 0) {
      const CVec2d a(i, 0), b(i + 1, 0);
      if (i % 2)
        w.chain->AddCurve(new kora::CArc2d(a, CVec2d(i + 0.5, 0.3), b));
      else
        w.chain->AddCurve(new kora::CLine2d(a, b));
    } else {
      w.chain->AddCurve(new kora::CLine2d({0.1 * i, (i % 2) * 1.0}, {0.1 * (i + 1), ((i + 1) % 2) * 1.0}));
    }
  }
  for (int k = 0; k < 100; ++k) {
    CCurve2d* cutter = kind == 0 ? new kora::CLine2d({10 * k + 4.3, -2}, {10 * k + 6.3, 2})
                                 : new kora::CLine2d({0.5 * k - 0.3, -1}, {0.5 * k + 49.7, 2});
    w.owned.push_back(cutter);
    w.cutters.push_back(cutter);
  }
  w.pick = kind == 0 ? CVec2d(500.5, 0.3) : CVec2d(50.05, 0.5);
  return w;
}

double Length(const std::vector<CCoedgeList*>& chains) {
  double l = 0;
  for (const CCoedgeList* c : chains) l += c->Length();
  return l;
}

// Intersects every curve of the chain with the cutters named for it; the
// number of crossing records.
int Intersections(const std::vector<CCurve2d*>& curves, const std::vector<CCurve2d*>& cutters,
                  const std::vector<std::vector<int>>& pairs, kora::CCurvCurvIntersector& ix) {
  int records = 0;
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (int j : pairs[i]) {
      kora::CCurvCurvInt* list = nullptr;
      records += ix.Intersect(curves[i], cutters[j], &list);
      kora::CCurvCurvIntersector::ClearCurvCurvInt(list);
    }
  return records;
}

void BM_TrimChain(benchmark::State& state) {
  const Workload w = MakeWorkload(static_cast<int>(state.range(0)));
  std::vector<CCurve2d*> curves;
  w.chain->GetCurves(curves);
  std::vector<std::vector<int>> boxed(curves.size()), all(curves.size());
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (int j = 0; j < static_cast<int>(w.cutters.size()); ++j) {
      all[i].push_back(j);
      kora::CBox2d a = curves[i]->Box(), b = w.cutters[j]->Box();
      a.Inflate(kora::g_DistEpsilon);
      b.Inflate(kora::g_DistEpsilon);
      if (a.Intersects(b)) boxed[i].push_back(j);
    }

  // The expected result: the interrupted chain less the pieces within tol of the pick.
  const double tol = 0.01;
  std::vector<CCoedgeList*> interrupted;
  {
    const CRefPtr<CCoedgeList> copy = w.chain->Clone();
    TovaTrimCurve2d::interruptCoedgeList(copy, w.cutters, interrupted);
  }
  double expected = 0;
  for (CCoedgeList* c : interrupted) {
    bool near = false;
    for (int i = 0; i < c->CoedgeCount(); ++i) {
      kora::CCurve2dMindist d(c->GetCurve(i), true);
      d.SetQueryPoint(w.pick);
      near = near || d.GetDistance() < tol;
    }
    if (!near) expected += c->Length();
    kora::Free(c);
  }

  double trimmed = 0, best = 1e300;
  const auto trim = [&] {
    const CRefPtr<CCoedgeList> copy = w.chain->Clone();
    std::vector<CCoedgeList*> out;
    const auto start = std::chrono::steady_clock::now();
    TovaTrimCurve2d::trimCoedgeList(copy, w.cutters, w.pick, w.pick, out, tol);
    trimmed = Length(out);
    for (CCoedgeList* c : out) kora::Free(c);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
  for (auto _ : state) trim();
  for (int i = 0; i < 5; ++i) trim();

  kora::CCurvCurvIntersector ix;
  int boxedRecords = 0, allRecords = 0;
  const double pruned = bench::BestSeconds([&] { boxedRecords = Intersections(curves, w.cutters, boxed, ix); }, 5);
  const double unpruned = bench::BestSeconds([&] { allRecords = Intersections(curves, w.cutters, all, ix); }, 5);
  if (std::fabs(trimmed - expected) > 1e-6 || boxedRecords != allRecords || !(trimmed > 0))
    state.SkipWithError("trim result or pruned intersections disagree");

  int pairs = 0;
  for (const auto& p : boxed) pairs += static_cast<int>(p.size());
  state.counters["trim_us"] = best * 1e6;
  state.counters["boxed_pairs"] = pairs;
  state.counters["crossings"] = boxedRecords;
  state.counters["boxed_ix_us"] = pruned * 1e6;
  state.counters["all_ix_us"] = unpruned * 1e6;
  state.counters["ratio_boxed"] = best / pruned;
  state.counters["ratio_all"] = best / unpruned;
}
BENCHMARK(BM_TrimChain)->Arg(0)->Arg(1)->ArgName("workload")->Unit(benchmark::kMicrosecond);

}  // namespace
