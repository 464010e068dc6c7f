#include "kora/offset/detail/OffsetCleanup.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/arrangement/Arrangement.h"
#include "kora/offset/detail/ShortCurves.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {
namespace {

CLoop* MakeLoop(const CRawOffset& raw) {
  auto* loop = new CLoop;
  for (const CRawOffsetCurve& c : raw.curves) loop->AddCurve(c.curve.get());
  return loop;
}

std::vector<CoedgeIndexStru> Sources(const CRawOffsetLoop& loop) {
  std::vector<CoedgeIndexStru> s;
  for (const CRawOffsetCurve& c : loop.raw.curves)
    s.push_back(c.source >= 0 ? CoedgeIndexStru{loop.inputLoop, c.source} : CoedgeIndexStru{});
  return s;
}

// The raw curves in a uniform grid of their boxes, to find which raw curve a
// piece of the cleaned region lies on.
class CRawCurveGrid {
 public:
  CRawCurveGrid(const std::vector<CRawOffsetLoop>& loops, double tol) : m_tol(tol) {
    for (size_t k = 0; k < loops.size(); ++k)
      for (const CRawOffsetCurve& c : loops[k].raw.curves) {
        m_curves.push_back({c.curve.get(), {c.source >= 0 ? loops[k].inputLoop : -1, c.source}});
        m_box.Extend(c.curve->Box());
      }
    const int n = static_cast<int>(m_curves.size());
    m_side = std::max(1, std::min(512, static_cast<int>(std::sqrt(static_cast<double>(n)))));
    m_cellW = std::max(m_box.Width(), tol) / m_side;
    m_cellH = std::max(m_box.Height(), tol) / m_side;
    m_cells.assign(static_cast<size_t>(m_side) * m_side, {});
    for (int i = 0; i < n; ++i) {
      CBox2d b = m_curves[i].curve->Box();
      b.Inflate(tol);
      for (int y = Cell(b.min.y, m_box.min.y, m_cellH); y <= Cell(b.max.y, m_box.min.y, m_cellH); ++y)
        for (int x = Cell(b.min.x, m_box.min.x, m_cellW); x <= Cell(b.max.x, m_box.min.x, m_cellW); ++x)
          m_cells[static_cast<size_t>(y) * m_side + x].push_back(i);
    }
  }

  // The input coedge of the raw curve that the piece lies on and runs along;
  // a raw curve of an input coedge wins over a joining line.
  CoedgeIndexStru SourceOf(const CCurve2d& piece) const {
    const double tm = 0.5 * (piece.StartT() + piece.EndT());
    const CVec2d p = piece.GetPoint(tm);
    const CVec2d dir = piece.GetFirstDer(tm);
    const int x = Cell(p.x, m_box.min.x, m_cellW), y = Cell(p.y, m_box.min.y, m_cellH);
    CoedgeIndexStru best;
    double bestScore = INFINITY;
    for (int i : m_cells[static_cast<size_t>(y) * m_side + x]) {
      const CCurve2d& c = *m_curves[i].curve;
      const double t = std::clamp(c.GetNearestT(p, m_tol), c.StartT(), c.EndT());
      const double dist = c.GetPoint(t).Distance(p);
      if (dist > 10 * m_tol) continue;
      // Prefer a curve running the piece's way, then one of an input coedge.
      const double score = dist + (c.GetFirstDer(t).Dot(dir) > 0 ? 0 : 100 * m_tol) +
                           (m_curves[i].source.loop >= 0 ? 0 : 20 * m_tol);
      if (score < bestScore) {
        bestScore = score;
        best = m_curves[i].source;
      }
    }
    return best;
  }

 private:
  struct Item {
    const CCurve2d* curve;
    CoedgeIndexStru source;
  };
  int Cell(double v, double lo, double w) const {
    return std::clamp(static_cast<int>(std::floor((v - lo) / w)), 0, m_side - 1);
  }

  double m_tol;
  std::vector<Item> m_curves;
  CBox2d m_box;
  int m_side = 1;
  double m_cellW = 1, m_cellH = 1;
  std::vector<std::vector<int>> m_cells;
};

// The region where the raw loops wind the way sign says, from the arrangement.
CPolygon* CleanUp(const std::vector<CRawOffsetLoop>& loops, const std::vector<CRefPtr<CLoop>>& raw, int sign,
                  double tol, std::vector<std::vector<CoedgeIndexStru>>& sources, bool& ok) {
  // Raw offsets of fine input cross densely (a star's thin spikes fold over
  // dozens of neighbours): the arrangement snaps at a finer tolerance than
  // the caller's, and loops thinner than the caller's go afterwards.
  CArrangement arr(std::min(tol, 0.01 * g_DistEpsilon));
  for (size_t k = 0; k < raw.size(); ++k) arr.AddLoop(*raw[k], 0, static_cast<int>(k));
  arr.FindCrossings();
  if (!arr.SplitAndSnap()) {
    ok = false;
    return nullptr;
  }
  arr.Classify();
  arr.Select([sign](const int* w) { return w[0] * sign > 0; });
  std::vector<CArrLoop> linked;
  arr.Link(linked);
  CRefPtr<CPolygon> assembled(arr.AssembleRegion(linked));
  if (!assembled) return nullptr;
  CRefPtr<CPolygon> region(new CPolygon);
  for (int l = 0; l < assembled->LoopCount(); ++l) {
    CLoop* loop = assembled->GetLoop(l);
    const bool outer = loop->Area() > 0;
    // The finer snapping leaves pieces between crossings closer than
    // g_DistEpsilon, which no region may hold.
    if (DropShortCurves(*loop, nullptr) && std::fabs(loop->Area()) > 0.5 * tol * loop->Length()) {
      if (outer || region->LoopCount() > 0) region->AddLoop(loop);
    } else if (outer) {
      // A thin outer loop goes with its holes.
      while (l + 1 < assembled->LoopCount() && assembled->GetLoop(l + 1)->Area() < 0) ++l;
    }
  }
  if (region->LoopCount() == 0) return nullptr;
  const CRawCurveGrid grid(loops, arr.Tolerance());
  for (int l = 0; l < region->LoopCount(); ++l) {
    CLoop* loop = region->GetLoop(l);
    if (sign < 0) loop->Reverse();
    std::vector<CoedgeIndexStru> s;
    for (int c = 0; c < loop->CoedgeCount(); ++c) s.push_back(grid.SourceOf(*loop->GetCurve(c)));
    sources.push_back(std::move(s));
  }
  return region.release();
}

}  // namespace

CPolygon* CleanOffsetLoops(const std::vector<CRawOffsetLoop>& loops, int sign, double tol,
                           std::vector<std::vector<CoedgeIndexStru>>& sources, bool& ok) {
  sources.clear();
  ok = true;
  std::vector<CRefPtr<CLoop>> raw;
  std::vector<const CCoedgeList*> chains;
  bool folds = false;
  for (const CRawOffsetLoop& l : loops) {
    raw.emplace_back(MakeLoop(l.raw));
    chains.push_back(raw.back().get());
    folds = folds || l.raw.folds;
  }
  if (folds || HasSelfContact(chains.data(), static_cast<int>(chains.size()), tol))
    return CleanUp(loops, raw, sign, tol, sources, ok);

  // Simple raw loops are the result as they stand: those that still run
  // their input's way, holes only within a kept outer loop.
  CRefPtr<CPolygon> region(new CPolygon);
  bool outerKept = false;
  for (size_t k = 0; k < loops.size(); ++k) {
    const bool outer = loops[k].sign * sign > 0;
    std::vector<CoedgeIndexStru> s = Sources(loops[k]);
    const bool keep = DropShortCurves(*raw[k], &s) && raw[k]->CoedgeCount() > 0 &&
                      raw[k]->ClockSign() == loops[k].sign && (outer || outerKept);
    if (outer) outerKept = keep;
    if (!keep) continue;
    region->AddLoop(raw[k].get());
    sources.push_back(std::move(s));
  }
  if (region->LoopCount() == 0) return nullptr;
  return region.release();
}

}  // namespace kora
