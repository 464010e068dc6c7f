#include <cmath>

#include "kora/query/PositionJudge.h"
#include "kora/query/detail/RegionEdges.h"
#include "kora/query/detail/RegionProbe.h"

namespace kora {

namespace {
// A region of no area has no inside to compare.
bool HasArea(double area) { return std::isfinite(area) && std::fabs(area) > g_DistEpsilon * g_DistEpsilon; }
}  // namespace

EnLoopLoopPosition CPositionJudge::GetLoopLoopPosition(const CCoedgeList* a, const CCoedgeList* b) const {
  if (!a || !b || !HasArea(a->Area()) || !HasArea(b->Area())) return kRegionUndetermined;
  const CRegionEdges ea(*a), eb(*b);
  return CompareRegions(ea, eb, Tol());
}

EnPolygonPolygonPosition CPositionJudge::GetPolygonPosition(const CPolygon* a, const CPolygon* b) const {
  if (!a || !b || !HasArea(a->Area()) || !HasArea(b->Area())) return kRegionUndetermined;
  const CRegionEdges* ea = EdgesOf(*a);
  const CRegionEdges* eb = EdgesOf(*b);
  if (!ea || !eb) return kRegionUndetermined;
  return CompareRegions(*ea, *eb, Tol());
}

}  // namespace kora
