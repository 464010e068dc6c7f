/*
 * Checks the search for the nearest and farthest points of curves and regions as seen from a point
 * or a line. A region counts as filled, so an inside point is its own nearest point, while the
 * polyline variant looks at the boundary alone. Equal distances go to the first candidate in edge
 * order, and several expected corners depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "support/ExpectPoint.h"
#include "tova/CurveExtremePoints.h"

using namespace kora;
using kora::testing::ExpectPoints;
using kora::testing::ExpectSamePoint;
using kora::testing::kPi;

namespace {

TEST(CurveExtremePoints, FeetOnTheCurveOrItsCarrier) {
  // From (2, 2) the feet on the unit circle are (h, h) and its opposite (-h, -h), which is off the
  // quarter arc. The arc's start (1, 0) is listed in both modes.
  const CArc2d quarter({0, 0}, 1, 0, kPi / 2, 1);
  const double h = std::sqrt(0.5);
  std::vector<CVec2d> out;
  point2CurveSpecPt(&quarter, {2, 2}, out, true);
  ExpectPoints(out, {{1, 0}, {h, h}}, "on the arc only");
  out.clear();
  point2CurveSpecPt(&quarter, {2, 2}, out, false);
  ExpectPoints(out, {{1, 0}, {h, h}, {-h, -h}}, "the whole circle");
  point2CurveSpecPt(nullptr, {2, 2}, out, false);
  EXPECT_EQ(out.size(), 3u);
}

TEST(CurveExtremePoints, PointExtremesOfARegion) {
  const CRefPtr<CPolygon> square = kora::testing::PolygonOf({kora::testing::Rectangle(0, 0, 4, 4)});
  CVec2d far(-9, -9), near(-9, -9);
  point2PolyMaxMinPt(square, {1, 1}, far, near);
  ExpectSamePoint(near, {1, 1});
  ExpectSamePoint(far, {4, 4});
  point2PolyMaxMinPt(square, {6, 2}, far, near);
  ExpectSamePoint(near, {4, 2});
  ExpectSamePoint(far, {0, 0});  // (0, 4) is as far: the first wins
  // As a polyline the inside point finds the nearest boundary foot.
  point2PolylineMaxMinPt(square, {1, 1.5}, far, near);
  ExpectSamePoint(near, {0, 1.5});
  CVec2d untouched(7, 7);
  // One variable serves as both outputs, and the zero tolerance demands that null input writes
  // neither.
  point2PolyMaxMinPt(nullptr, {1, 1}, untouched, untouched);
  ExpectSamePoint(untouched, {7, 7}, 0);
}

TEST(CurveExtremePoints, LineExtremesOfARegion) {
  const CRefPtr<CPolygon> square = kora::testing::PolygonOf({kora::testing::Rectangle(0, 0, 4, 4)});
  CVec2d far, near;
  const CLine2d above({0, 5}, {1, 5});
  // The line counts as unbounded: (4, 4) is accepted as nearest although the piece ends at x = 1.
  // Both top corners are 1 away, and both bottom corners 5.
  line2PolyMaxMinPt(square, &above, far, near);
  ExpectSamePoint(far, {0, 0});
  ExpectSamePoint(near, {4, 4});
  // A short piece of a line that crosses the square once prolonged.
  const CLine2d across({-3, 2}, {-2, 2});
  // The line y = 2 meets the right edge before the left one in edge order. Every corner is 2 away,
  // so (0, 0) is the farthest.
  line2PolyMaxMinPt(square, &across, far, near);
  ExpectSamePoint(near, {4, 2});  // the first crossing in edge order
  ExpectSamePoint(far, {0, 0});

  const CRefPtr<CPolygon> disc = kora::testing::PolygonOf({kora::testing::Circle({0, 0}, 2)});
  line2PolyMaxMinPt(disc, &above, far, near);
  ExpectSamePoint(far, {0, -2});
  ExpectSamePoint(near, {0, 2});
  std::vector<CVec2d> out;
  line2CurveSpecPt(disc->GetLoop(0)->GetCurve(0), nullptr, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
