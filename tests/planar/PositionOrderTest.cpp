/*
 * Checks that sortPoint orders points in place by where they project onto a line or arc, from its
 * start towards its end. The same shuffled points go through the overloads for curves and for bare
 * end points, which must agree. Swapping the ends reverses the order, a null curve leaves the
 * points alone, and points without a parameter go to the back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tova/PositionFunc2d.h"

#include "kora/values/Pi.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using F = TovaPositionFunc2d;
using Points = std::vector<CVec2d>;

using kora::kPi;

CVec2d OnUnitCircle(double angle) { return {std::cos(angle), std::sin(angle)}; }

TEST(SortPoint, AlongLines) {
  // In order of their feet on the x axis: y plays no part, and -1 and 12 lie beyond the line's
  // ends.
  const Points expected{{-1, 3}, {2, 0}, {4, -1}, {9, 2}, {12, 0}};
  const Points shuffled{expected[3], expected[0], expected[4], expected[2], expected[1]};
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));

  Points pts = shuffled;
  F::sortPoint(&line, pts);
  EXPECT_EQ(pts, expected);
  pts = shuffled;
  F::sortPoint(static_cast<const CCurve2d*>(&line), pts);
  EXPECT_EQ(pts, expected);
  pts = shuffled;
  F::sortPoint(CVec2d(0, 0), CVec2d(10, 0), pts);
  EXPECT_EQ(pts, expected);
  pts = shuffled;
  F::sortPoint(CVec2d(10, 0), CVec2d(0, 0), pts);  // the other way
  EXPECT_EQ(pts, Points(expected.rbegin(), expected.rend()));

  pts = shuffled;
  F::sortPoint(static_cast<const CLine2d*>(nullptr), pts);
  F::sortPoint(static_cast<const CCurve2d*>(nullptr), pts);
  F::sortPoint(static_cast<const CArc2d*>(nullptr), pts);
  EXPECT_EQ(pts, shuffled);
}

TEST(SortPoint, PointsThatHaveNoParameterGoLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN compares false with everything, so a plain less-than on the parameters would be no valid
  // order for a sort; the finite points must still come out as 1, 3, 5.
  Points pts{{5, 0}, {nan, 0}, {1, 0}, {nan, nan}, {3, 0}};
  F::sortPoint(CVec2d(0, 0), CVec2d(10, 0), pts);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts[0], CVec2d(1, 0));
  EXPECT_EQ(pts[1], CVec2d(3, 0));
  EXPECT_EQ(pts[2], CVec2d(5, 0));
  EXPECT_TRUE(std::isnan(pts[3].x) && std::isnan(pts[4].x));
}

TEST(SortPoint, TheSeamOfAClosedArcSortsFirst) {
  const CArc2d circle(CVec2d(0, 0), 1, 0, 2 * kPi);
  // Taken round the circle this point has an angle just under 2 kPi and would sort last; being
  // 1e-7 from the start, it has to count as the start.
  const CVec2d justBeforeSeam = OnUnitCircle(-1e-7);  // within the tolerance of the start
  Points pts{OnUnitCircle(kPi), justBeforeSeam, OnUnitCircle(kPi / 2), OnUnitCircle(1.5 * kPi)};
  F::sortPoint(&circle, pts);
  EXPECT_EQ(pts[0], justBeforeSeam);
  EXPECT_EQ(pts[1], OnUnitCircle(kPi / 2));
  EXPECT_EQ(pts[2], OnUnitCircle(kPi));
  EXPECT_EQ(pts[3], OnUnitCircle(1.5 * kPi));
}

TEST(SortPoint, AlongAnArcGivenByItsEnds) {
  // Clockwise from (1, 0) to (−1, 0) through the bottom.
  Points pts{OnUnitCircle(-0.75 * kPi), OnUnitCircle(-0.25 * kPi), OnUnitCircle(-0.5 * kPi)};
  // Clockwise from (1, 0) the angle falls from 0 to -kPi, so the point at -0.25 kPi is met first.
  F::sortPoint(CVec2d(1, 0), CVec2d(-1, 0), 1, CArc2d::ArcCW, pts);
  EXPECT_EQ(pts[0], OnUnitCircle(-0.25 * kPi));
  EXPECT_EQ(pts[1], OnUnitCircle(-0.5 * kPi));
  EXPECT_EQ(pts[2], OnUnitCircle(-0.75 * kPi));
}

}  // namespace
