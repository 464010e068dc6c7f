/*
 * Feeds the position queries of TovaPositionFunc2d with input that has no proper geometric answer
 * and pins the fallback they give. Points with NaN or infinite coordinates come first, then curves
 * without length, polygons without curves and a self-crossing loop, and last tolerances that span
 * both shapes. The fallback follows the return type: an undetermined code for a position, NaN for
 * a distance, null for a piece and (0, 0) for a closest point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "bench/support/StarPolygon.h"
#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"
#include "tova/PositionFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::PolygonOf;
using kora::testing::PolylineLoop;
using kora::testing::Rectangle;
using F = TovaPositionFunc2d;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(PlanarBadInput, NonFinitePointsGetNeutralAnswers) {
  const CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  for (const CVec2d& p : {CVec2d(kNaN, 1), CVec2d(1, kNaN), CVec2d(kInf, 1), CVec2d(-kInf, kInf)}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(F::pointPolyPosition(p, square, 1e-6), kora::kPosUndetermined);
    EXPECT_EQ(F::pointBoxPosition(p, square->Box()), kora::kPosUndetermined);
    EXPECT_EQ(F::pointSegSide(p, &line, 1e-6), 0);
    EXPECT_EQ(F::pointCurvePosition(p, &line, true, 1e-6), kora::kPtCurveUndetermined);
    // Where a point without a parameter lands is left open here. The sort has to come back with
    // both points, even though NaN breaks an ordinary less-than order.
    std::vector<CVec2d> pts{p, CVec2d(3, 0)};
    F::sortPoint(&line, pts);
    EXPECT_EQ(pts.size(), 2u);
  }
  const CVec2d nan(kNaN, kNaN);
  EXPECT_TRUE(std::isnan(F::minDistance(nan, square)));
  EXPECT_TRUE(std::isnan(F::maxDistance(nan, square)));
  EXPECT_TRUE(std::isnan(F::distanceToCurve(nan, &line, true)));
  EXPECT_TRUE(std::isnan(F::signedDistanceToCurve(nan, &line, true)));
  EXPECT_TRUE(std::isnan(F::lengthAtPoint(&line, nan, true)));
  // (0, 0) is also a real corner of this square, so a caller cannot tell the fallback from an
  // answer by its value and has to test the point first.
  EXPECT_EQ(F::closestPointTo(nan, square), CVec2d(0, 0));
  EXPECT_EQ(F::subSeg(&line, nan, CVec2d(3, 0), true, true), nullptr);
  EXPECT_FALSE(F::isPointInBox(nan, square->Box(), 1));
  // Far but finite points are answered.
  EXPECT_EQ(F::pointPolyPosition(CVec2d(1e300, 1e300), square, 1e-6), kora::kPosOutside);
}

TEST(PlanarBadInput, CurvesWithoutLengthOrRadius) {
  const CLine2d point(CVec2d(2, 2), CVec2d(2, 2));  // a line made from one point
  const CArc2d dot(CVec2d(1, 1), CVec2d(1, 1), CVec2d(1, 1), 1);
  const CLine2d nanLine(CVec2d(kNaN, 0), CVec2d(1, 0));
  const CVec2d p(5, 6);
  for (const CCurve2d* c : std::vector<const CCurve2d*>{&point, &dot, &nanLine}) {
    CVec2d out(-99, -99);
    EXPECT_FALSE(F::pointAtLength(out, c, 1, false));
    EXPECT_EQ(F::subSeg(c, 0, 1, false), nullptr);
    EXPECT_EQ(F::subSeg(c, p, CVec2d(0, 0), false, true), nullptr);
    EXPECT_EQ(F::subSeg(c, &point, true), nullptr);
    EXPECT_FALSE(F::canMerge(c, c, 1e-6, false));
    EXPECT_EQ(F::pointCurvePosition(p, c, true, 1e-6), kora::kPtCurveUndetermined);
    std::vector<CVec2d> pts{p, CVec2d(0, 0), CVec2d(3, 3)};
    F::sortPoint(c, pts);
    EXPECT_EQ(pts.size(), 3u);
  }
  // The point-like line still has a distance, though its position above is undetermined: from (2,
  // 2) to (5, 6) is 3 across and 4 up, hence 5.
  EXPECT_DOUBLE_EQ(F::distanceToCurve(p, &point, false), 5);
  EXPECT_EQ(F::pointSegSide(p, CVec2d(2, 2), CVec2d(2, 2), 1e-6), 0);
  EXPECT_DOUBLE_EQ(F::lengthAtPoint(p, CVec2d(2, 2), CVec2d(2, 2)), 0);
  CVec2d out;
  // A false result still writes the output here: it must end at (2, 2), the one point there is.
  EXPECT_FALSE(F::pointAtLength(out, CVec2d(2, 2), CVec2d(2, 2), 1, true));
  EXPECT_EQ(out, CVec2d(2, 2));
}

TEST(PlanarBadInput, PolygonsWithoutCurvesAndSelfTouchingLoops) {
  const CRefPtr<CPolygon> none(new CPolygon);
  const CRefPtr<CPolygon> emptyLoop(PolygonOf({new CLoop}));
  const CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CLine2d line(CVec2d(1, 1), CVec2d(2, 2));
  // The first polygon has no loop, the second has a loop without curves. Both must give the same
  // fallbacks, so code that reaches for a first loop or its first curve has to check both levels.
  for (const CPolygon* poly : {none.get(), emptyLoop.get()}) {
    const CVec2d p(1, 1);
    EXPECT_EQ(F::pointPolyPosition(p, poly, 1e-6), kora::kPosUndetermined);
    EXPECT_EQ(F::closestPointTo(p, poly), CVec2d(0, 0));
    EXPECT_TRUE(std::isnan(F::minDistance(p, poly)));
    EXPECT_TRUE(std::isnan(F::maxDistance(p, poly)));
    EXPECT_FALSE(F::isVertex(p, poly, 1));
    EXPECT_EQ(F::polyPolyPosition(poly, square, -1), kora::kRegionUndetermined);
    EXPECT_EQ(F::linePolyPosition(&line, poly, -1), kora::kCurvePolyUndetermined);
  }
  EXPECT_EQ(F::pointCurvesPosition(CVec2d(1, 1), std::vector<CCurve2d*>{}, 1e-6), kora::kPosUndetermined);
  EXPECT_EQ(F::linePolyPosition(std::vector<CVec2d>{}, square, -1), kora::kCurvePolyUndetermined);

  // A bow tie touching itself at (5, 5): each lobe is inside, the gaps outside.
  const CRefPtr<CPolygon> bowTie(PolygonOf({PolylineLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}})}));
  EXPECT_EQ(F::pointPolyPosition(CVec2d(5, 5), bowTie, 1e-6), kora::kPosOnBoundary);
  // The lobes are traversed in opposite senses. The one holding (9, 5) runs clockwise, (5, 5) to
  // (10, 10) to (10, 0), yet it counts as inside, so the answer does not hang on the loop's
  // direction.
  EXPECT_EQ(F::pointPolyPosition(CVec2d(9, 5), bowTie, 1e-6), kora::kPosInside);
  EXPECT_EQ(F::pointPolyPosition(CVec2d(5, 9), bowTie, 1e-6), kora::kPosOutside);
  EXPECT_NEAR(F::maxDistance(CVec2d(5, 5), bowTie), std::sqrt(50.0), 1e-12);
}

// A tolerance that spans both inputs puts everything on everything: the
// answer comes at once, where every pair of curves used to be a candidate
// (a tolerance of 1e3 on two 4,000-edge stars ran out of memory, one of
// 1e300 took seconds).
TEST(PlanarBadInput, TolerancesSpanningTheInputsAnswerAtOnce) {
  // With 4,000 edges on each side there are 16 million pairs of curves, so a wide tolerance has to
  // be settled before candidate pairs are collected.
  const CRefPtr<CPolygon> a = bench::LinePolygon(bench::Star(4000, 1)), b = bench::LinePolygon(bench::Star(4000, 2));
  for (double tol : {1e3, 1e300}) {
    EXPECT_EQ(F::loopLoopPosition(a->GetLoop(0), b->GetLoop(0), tol), kora::kRegionEqual) << tol;
    EXPECT_EQ(F::polyPolyPosition(a, b, tol), kora::kRegionEqual) << tol;
    EXPECT_EQ(F::loopPolyPosition(a->GetLoop(0), b, tol), kora::kCurvePolyOnBoundary) << tol;
    EXPECT_EQ(F::pointPolyPosition({0.1, 0.2}, a, tol), kora::kPosOnBoundary) << tol;
  }
}

}  // namespace
