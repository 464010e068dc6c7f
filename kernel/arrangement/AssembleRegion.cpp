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
  NestLoops(static_cast<int>(loops.size()), [&](int i) { return MakeLoop(loops[i]); }, faces);
}

void CArrangement::NestLoops(int count, const std::function<CLoop*(int)>& make, std::vector<CArrFace>& faces) const {
  struct Item {
    CRefPtr<CLoop> loop;
    int index;
    CBox2d box;
  };
  std::vector<Item> outers, holes;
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
    (area > 0 ? outers : holes).push_back({std::move(loop), i, box});
  }
  if (outers.empty()) return;
  // A hole goes to the outer loop right around it; one in no outer loop, or
  // in another hole first, bounds no face. A selection bounds its holes, so
  // where there is one outer loop, each hole its box holds is its own.
  const int outerCount = static_cast<int>(outers.size());
  std::vector<std::vector<int>> holesOf(outerCount);
  if (outerCount == 1) {
    const CBox2d& box = outers[0].box;
    for (int h = 0; h < static_cast<int>(holes.size()); ++h) {
      const CBox2d& hb = holes[h].box;
      if (box.Contains(hb.min, m_tol) && box.Contains(hb.max, m_tol)) holesOf[0].push_back(h);
    }
  } else if (!holes.empty()) {
    std::vector<const CLoop*> all;
    all.reserve(outers.size() + holes.size());
    for (const Item& item : outers) all.push_back(item.loop);
    for (const Item& item : holes) all.push_back(item.loop);
    std::vector<int> around;
    EnclosingLoops(all, around);
    for (int h = 0; h < static_cast<int>(holes.size()); ++h) {
      const int e = around[outerCount + h];
      if (e >= 0 && e < outerCount) holesOf[e].push_back(h);
    }
  }
  faces.reserve(faces.size() + outers.size());
  for (int o = 0; o < static_cast<int>(outers.size()); ++o) {
    CArrFace face;
    face.outer = std::move(outers[o].loop);
    face.outerIndex = outers[o].index;
    for (int h : holesOf[o]) {
      face.holes.push_back(std::move(holes[h].loop));
      face.holeIndices.push_back(holes[h].index);
    }
    faces.push_back(std::move(face));
  }
}

CPolygon* CArrangement::AssembleRegion(const std::vector<CArrLoop>& loops) const {
  std::vector<CArrFace> faces;
  AssembleFaces(loops, faces);
  return RegionOf(faces);
}

CPolygon* CArrangement::RegionOf(const std::vector<CArrFace>& faces) {
  if (faces.empty()) return nullptr;
  CPolygon* region = new CPolygon;
  for (const CArrFace& face : faces) {
    region->AddLoop(face.outer);
    for (const CRefPtr<CLoop>& hole : face.holes) region->AddLoop(hole);
  }
  return region;
}

}  // namespace kora
