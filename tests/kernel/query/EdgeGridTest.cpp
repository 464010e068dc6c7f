#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/EdgeGrid.h"
#include "kora/query/detail/RegionEdges.h"

namespace {

using kora::CPolygon;
using kora::CPositionJudge;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::PolygonOf;
using kora::testing::Rectangle;

// Points just inside and just outside every edge of a rectangle: the path
// from a grid cell's centre to such a point crosses the boundary, so the
// cell's winding and the crossings must be counted the same way round.
TEST(EdgeGrid, AnswersAsThePlainPathNextToTheBoundary) {
  const CRefPtr<CPolygon> room(PolygonOf({Rectangle(-2, 1, 8, 4), Rectangle(2, 2, 4, 3, false)}));
  CPositionJudge plain;
  plain.SetIndexThreshold(-1);
  kora::CRegionEdges indexed(*room);
  indexed.BuildGrid(kora::g_DistEpsilon);
  const double e = kora::g_DistEpsilon;
  const double offsets[] = {-3 * e, -2 * e, -e / 2, 0, e / 2, 2 * e, 3 * e};
  const double xs[] = {-2, 2, 4, 8};
  const double ys[] = {1, 2, 3, 4};
  std::vector<CVec2d> points;
  for (double x : xs)
    for (double d : offsets)
      for (double y = 0.5; y < 4.6; y += 0.25) points.push_back({x + d, y});
  for (double y : ys)
    for (double d : offsets)
      for (double x = -2.5; x < 8.6; x += 0.25) points.push_back({x, y + d});
  int inside = 0, outside = 0, answered = 0;
  for (const CVec2d& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const kora::ValuePosition expected = plain.GetPointPolygonPosition(p, room);
    kora::ValuePosition got;
    if (indexed.Grid()->Classify(p, e, got)) {
      ++answered;
      EXPECT_EQ(got, expected);
    }
    inside += expected == kora::kPosInside;
    outside += expected == kora::kPosOutside;
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
  EXPECT_GT(answered, 1000);
}

}  // namespace
