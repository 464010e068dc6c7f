/*
 * Takes two measures of a polygon along a direction: a representative point, moved into the shape
 * when the centroid falls outside it, and the span between the outermost crossings of a line with
 * the boundary.
 */
#include <limits>
#include <vector>

#include "foundation/ThreadOperators.h"
#include "kora/curves/Line2d.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/CurvePolyBoolOperator.h"
#include "tova/Intersect2d.h"
#include "tova/PolygonCleanup.h"

using kora::CPolygon;
using kora::CVec2d;

kora::CVec2d getPolygonCenter(const CPolygon* polygon, const CVec2d& direction) {
  if (!polygon) return {0, 0};
  const kora::CBox2d box = polygon->Box();
  CVec2d c = box.Center();
  polygon->Barycentre(c);
  // The centroid of a concave shape such as a U can lie outside it; only then is the search along
  // the line needed.
  const kora::ValuePosition position =
      tova::detail::threadPositionJudge()->GetPointPolygonPosition(c, polygon, kora::g_DistEpsilon);
  if (position == kora::kPosInside || position == kora::kPosOnBoundary) return c;
  const double reach = box.Diagonal();
  // With a unit direction and c within the box, no point of the polygon is farther from c than the
  // diagonal, so the line spans the whole shape both ways.
  const kora::CLine2d line(c, direction, {-reach, reach});
  std::vector<kora::CCurve2d*> pieces;
  kora::CCurvePolyBoolOperator().Intersect(&line, polygon, true, true, pieces);
  // c remains the answer when the line yields no pieces.
  CVec2d best = c;
  double bestDistance = 1e100;
  for (kora::CCurve2d* piece : pieces) {
    const CVec2d middle = piece->GetPoint(piece->GetRange().Middle());
    const double d = middle.Distance(c);
    if (d < bestDistance) {
      bestDistance = d;
      best = middle;
    }
    // The pieces are owned here, so each is freed once its middle has been read.
    kora::Free(piece);
  }
  return best;
}

double getInnerLength(const CPolygon* polygon, CVec2d& point, const CVec2d& direction) {
  if (!polygon) return 0;
  const kora::CLine2d line(point, point + direction);
  std::vector<CVec2d> crossings;
  linePolyIntersect(&line, polygon, crossings);
  // The crossings lie on one line: the farthest pair are the extremes along it.
  int lo = -1, hi = -1;
  for (int i = 0; i < static_cast<int>(crossings.size()); ++i) {
    const double s = (crossings[i] - point).Dot(direction);
    if (lo < 0 || s < (crossings[lo] - point).Dot(direction)) lo = i;
    if (hi < 0 || s > (crossings[hi] - point).Dot(direction)) hi = i;
  }
  // Gaps between the outer two are not subtracted: crossings at -3, 2 and 7 along a unit direction
  // give length 10 and a midpoint at 2.
  const double length = lo < 0 ? 0 : crossings[lo].Distance(crossings[hi]);
  // No crossing, or a single one, ends here with point reset to the origin; a null polygon leaves
  // point untouched.
  if (!(length > 0)) {
    point = {0, 0};
    return 0;
  }
  point = (crossings[lo] + crossings[hi]) / 2.0;
  return length;
}
