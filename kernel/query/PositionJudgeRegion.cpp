/*
 * Compares two regions, given as loops or as polygons, by turning both into region edges and
 * handing them to CompareRegions. Null input or a region without area is reported as undetermined
 * beforehand.
 */
#include <cmath>

#include "kora/core/detail/ReportError.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/RegionEdges.h"
#include "kora/query/detail/RegionProbe.h"

namespace kora {

namespace {
// A region of no area has no inside to compare.
bool HasArea(double area) { return std::isfinite(area) && std::fabs(area) > g_DistEpsilon * g_DistEpsilon; }

const char* const kNoArea = "a region missing or of no area";
}  // namespace

EnLoopLoopPosition CPositionJudge::GetLoopLoopPosition(const CCoedgeList* a, const CCoedgeList* b) const {
  if (!a || !b || !HasArea(a->Area()) || !HasArea(b->Area()))
    return Failed("CPositionJudge::GetLoopLoopPosition", kNoArea, kRegionUndetermined);
  // These edges are built anew for each call and keep pointers to the chains, so both chains must
  // stay alive and unchanged until the comparison returns.
  const CRegionEdges ea(*a), eb(*b);
  return CompareRegions(ea, eb, Tol());
}

EnPolygonPolygonPosition CPositionJudge::GetPolygonPosition(const CPolygon* a, const CPolygon* b) const {
  const char* const name = "CPositionJudge::GetPolygonPosition";
  if (!a || !b || !HasArea(a->Area()) || !HasArea(b->Area())) return Failed(name, kNoArea, kRegionUndetermined);
  const CRegionEdges* ea = EdgesOf(*a);
  const CRegionEdges* eb = EdgesOf(*b);
  if (!ea || !eb) return Failed(name, "polygon without curves", kRegionUndetermined);
  return CompareRegions(*ea, *eb, Tol());
}

}  // namespace kora
