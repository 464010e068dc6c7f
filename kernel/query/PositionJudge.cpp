/*
 * Keeps the judge's settings and its small cache of packed polygons, ordered by last use. A
 * polygon is found by address and then checked for change, so a stale packing is rebuilt in place.
 * The cache owns what EdgesOf returns, and a later call may destroy it.
 */
#include "kora/query/PositionJudge.h"

#include <algorithm>
#include <cmath>

#include "kora/query/detail/EdgeGrid.h"
#include "kora/query/detail/RegionEdges.h"

namespace kora {

namespace {
// Polygons whose packing the judge keeps at once.
constexpr std::size_t kCachedPolygons = 4;
// Below this many lines the plain path (one run of edges) beats a grid cell.
constexpr std::size_t kGridLines = 64;
}  // namespace

CPositionJudge::CPositionJudge() = default;
CPositionJudge::~CPositionJudge() = default;

double CPositionJudge::SetDistEpsilon(double tolerance) {
  const double previous = m_tol;
  m_tol = tolerance;
  return previous;
}

int CPositionJudge::SetIndexThreshold(int queries) {
  const int previous = m_indexThreshold;
  m_indexThreshold = queries;
  // Whether an entry is settled depends on the threshold, so the mark must be earned again.
  m_settled = nullptr;
  return previous;
}

void CPositionJudge::ClearCache() {
  m_cache.clear();
  m_settled = nullptr;
}

const CRegionEdges* CPositionJudge::EdgesOf(const CPolygon& polygon) const {
  // Cleared first, because the entry it points to may be replaced or evicted below.
  m_settled = nullptr;
  auto it = std::find_if(m_cache.begin(), m_cache.end(), [&](const auto& e) { return e->Source() == &polygon; });
  if (it != m_cache.end() && !(*it)->Matches(polygon)) *it = std::make_unique<CRegionEdges>(polygon);
  if (it == m_cache.end()) {
    if (m_cache.size() == kCachedPolygons) m_cache.pop_back();
    m_cache.insert(m_cache.begin(), std::make_unique<CRegionEdges>(polygon));
    it = m_cache.begin();
  } else if (it != m_cache.begin()) {
    std::rotate(m_cache.begin(), it, it + 1);
    it = m_cache.begin();
  }
  const CRegionEdges* edges = it->get();
  if (!edges->HasCurves()) return nullptr;
  // The count rises only if the tests before it pass. With threshold 8, counts 0 to 7 build
  // nothing and the ninth call builds the grid.
  if (m_indexThreshold >= 0 && !edges->Grid() && edges->Lines().size() > kGridLines &&
      edges->QueryCount()++ >= m_indexThreshold)
    edges->BuildGrid(std::max(Usable(m_tol), g_DistEpsilon));
  if (edges->Grid() || m_indexThreshold < 0 || edges->Lines().size() <= kGridLines) m_settled = edges;
  return edges;
}

}  // namespace kora
