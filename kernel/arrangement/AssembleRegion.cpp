#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/detail/AreaMoment.h"
#include "kora/topology/detail/LoopJoints.h"
#include "kora/topology/detail/LoopNesting.h"

namespace kora {

void CArrangement::CurveRuns(const CArrLoop& arrLoop, std::vector<std::pair<int, int>>& runs) const {
  runs.clear();
  const auto& edges = arrLoop.edges;
  const int n = static_cast<int>(edges.size());
  auto piece = [&](int k) -> const CArrPiece& { return m_pieces[m_edges[edges[k % n].first].piece]; };
  // Whether the k-th edge continues the one before it along one input curve.
  auto continues = [&](int k) {
    const CArrPiece& a = piece(k + n - 1);
    const CArrPiece& b = piece(k);
    const int d = edges[k % n].second;
    if (a.input != b.input || d != edges[(k + n - 1) % n].second) return false;
    return d > 0 ? a.t1 == b.t0 : b.t1 == a.t0;
  };
  int first = 0;
  while (first < n && continues(first)) ++first;
  const bool merge = first < n;
  if (!merge) first = 0;
  for (int k = first; k < first + n;) {
    int last = k;
    if (merge)
      while (last + 1 < first + n && continues(last + 1)) ++last;
    runs.emplace_back(k % n, last % n);
    k = last + 1;
  }
}

void CArrangement::AssembleFaces(const std::vector<CArrLoop>& loops, std::vector<CArrFace>& faces) const {
  NestLoops(
      static_cast<int>(loops.size()), [&](int i) { return MakeLoop(loops[i]); },
      [&](CRefPtr<CLoop>&& loop, int index, bool outer) {
        if (outer) {
          faces.emplace_back();
          faces.back().outer = std::move(loop);
          faces.back().outerIndex = index;
        } else {
          faces.back().holes.push_back(std::move(loop));
          faces.back().holeIndices.push_back(index);
        }
      });
}

void CArrangement::NestLoops(int count, const std::function<CLoop*(int)>& make,
                             const std::function<void(CRefPtr<CLoop>&&, int, bool)>& take) const {
  struct Item {
    CRefPtr<CLoop> loop;
    int index;
    bool inFirstBox;  // a hole inside the box of the first outer loop
  };
  std::vector<Item> outers, holes;
  // Boxes serve where there is one outer loop, which takes the holes its box
  // holds: each hole is tested as it comes, those before the first outer
  // loop once it comes.
  CBox2d firstBox;
  auto inFirstBox = [&](const CBox2d& b) { return firstBox.Contains(b.min, m_tol) && firstBox.Contains(b.max, m_tol); };
  std::vector<std::pair<int, CBox2d>> early;
  for (int i = 0; i < count; ++i) {
    CRefPtr<CLoop> loop = make(i);
    const CChainFigures figures = ChainFigures(*loop);
    const double area = figures.area;
    const CBox2d& box = figures.box;
    // Thinner than the tolerance on average (a sliver between curves that
    // run within it of each other) is no loop either.
    if (!std::isfinite(area) || std::fabs(area) <= m_tol * m_tol || std::max(box.Width(), box.Height()) <= m_tol ||
        std::fabs(area) <= 0.5 * m_tol * figures.length)
      continue;
    if (area > 0) {
      if (outers.empty()) {
        firstBox = box;
        for (const auto& [h, b] : early) holes[h].inFirstBox = inFirstBox(b);
        std::vector<std::pair<int, CBox2d>>().swap(early);
      }
      outers.push_back({std::move(loop), i, false});
    } else {
      if (outers.empty()) early.emplace_back(static_cast<int>(holes.size()), box);
      const bool inFirst = !outers.empty() && inFirstBox(box);
      holes.push_back({std::move(loop), i, inFirst});
    }
  }
  if (outers.empty()) return;
  // A hole goes to the outer loop right around it; one in no outer loop, or
  // in another hole first, bounds no face. A selection bounds its holes, so
  // where there is one outer loop, each hole its box holds is its own.
  const int outerCount = static_cast<int>(outers.size());
  const int holeCount = static_cast<int>(holes.size());
  std::vector<int> owner(holeCount, -1);
  if (outerCount == 1) {
    for (int h = 0; h < holeCount; ++h)
      if (holes[h].inFirstBox) owner[h] = 0;
  } else if (holeCount > 0) {
    std::vector<const CLoop*> all;
    all.reserve(outers.size() + holes.size());
    for (const Item& item : outers) all.push_back(item.loop);
    for (const Item& item : holes) all.push_back(item.loop);
    std::vector<int> around;
    EnclosingLoops(all, around);
    for (int h = 0; h < holeCount; ++h) {
      const int e = around[outerCount + h];
      if (e >= 0 && e < outerCount) owner[h] = e;
    }
  }
  // The holes of each outer loop, in their order: holes[order[first[o]] ...].
  std::vector<int> first(outerCount + 1, 0), order(holeCount);
  for (int h = 0; h < holeCount; ++h)
    if (owner[h] >= 0) ++first[owner[h] + 1];
  for (int o = 0; o < outerCount; ++o) first[o + 1] += first[o];
  std::vector<int> next(first.begin(), first.end() - 1);
  for (int h = 0; h < holeCount; ++h)
    if (owner[h] >= 0) order[next[owner[h]]++] = h;
  for (int o = 0; o < outerCount; ++o) {
    take(std::move(outers[o].loop), outers[o].index, true);
    for (int k = first[o]; k < first[o + 1]; ++k) take(std::move(holes[order[k]].loop), holes[order[k]].index, false);
  }
}

CPolygon* CArrangement::AssembleRegion(const std::vector<CArrLoop>& loops) const {
  return RegionOf(static_cast<int>(loops.size()), [&](int i) { return MakeLoop(loops[i]); });
}

CPolygon* CArrangement::RegionOf(int count, const std::function<CLoop*(int)>& make) const {
  CRefPtr<CPolygon> region;
  NestLoops(count, make, [&](CRefPtr<CLoop>&& loop, int, bool) {
    if (!region) region = new CPolygon;
    region->AddLoop(loop);
  });
  return region.release();
}

}  // namespace kora
