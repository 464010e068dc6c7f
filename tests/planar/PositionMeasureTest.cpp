/*
 * Checks the conversion between points and lengths along a curve, in both directions.
 * lengthAtPoint projects a point onto the curve and measures from the start; pointAtLength turns a
 * length back into a point, and the ellipse check feeds one into the other. A bounded or clamp
 * flag decides whether values stop at the ends or run on along the carrier, where lengths before
 * the start are negative. Forms that take end points instead of a curve are held to the same
 * answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/curves/Ellipse2d.h"
#include "kora/values/Pi.h"
#include "tova/Curve2dFunc.h"
#include "tova/PositionFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using F = TovaPositionFunc2d;

using kora::kPi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GetNearestT, BoundedOrOnTheCarrier) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  EXPECT_DOUBLE_EQ(TovaCurve2dFunc::getNearestT(&line, CVec2d(-3, 1), true), 0);
  EXPECT_DOUBLE_EQ(TovaCurve2dFunc::getNearestT(&line, CVec2d(-3, 1), false), -3);
  EXPECT_TRUE(std::isnan(TovaCurve2dFunc::getNearestT(nullptr, CVec2d(0, 0), true)));
}

TEST(LengthAtPoint, SignedLengthFromTheStart) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const CArc2d quarter(CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), 1);
  const kora::CEllipse2d ellipse(CVec2d(0, 0), CVec2d(1, 0), 4, 1, 0, kPi);
  // The quarter has radius 2, so (5, 5) at 45° gives 2 · kPi / 4 = kPi / 2. (0, -5) is off the arc
  // and falls to its start, the nearer end, hence 0.
  const struct { const CCurve2d* c; CVec2d p; bool bounded; double length; } cases[] = {
      {&line, {4, 3}, true, 4},
      {&line, {-3, 1}, false, -3},  // before the start of the carrier
      {&line, {-3, 1}, true, 0},
      {&line, {15, 0}, true, 10},
      {&line, {15, 0}, false, 15},
      {&quarter, {5, 5}, true, kPi / 2},
      {&quarter, {0, -5}, true, 0},
      {&ellipse, {4, 0}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " bounded " << c.bounded);
    EXPECT_NEAR(F::lengthAtPoint(c.c, c.p, c.bounded), c.length, 1e-9);
  }
  // Half way round the ellipse by length, and back.
  CVec2d half;
  ASSERT_TRUE(F::pointAtLength(half, &ellipse, ellipse.Length() / 2, true));
  // The length of an ellipse has no elementary closed formula, so the round trip is held to 1e-6
  // rather than the 1e-9 used above.
  EXPECT_NEAR(F::lengthAtPoint(&ellipse, half, true), ellipse.Length() / 2, 1e-6);
  EXPECT_TRUE(std::isnan(F::lengthAtPoint(nullptr, CVec2d(0, 0), true)));
}

// These forms take no bounded flag and clamp to the ends: feet at -3 and 13 on a line of length 10
// give 0 and 10.
TEST(LengthAtPoint, OnTemporaryLinesAndArcs) {
  EXPECT_DOUBLE_EQ(F::lengthAtPoint(CVec2d(3, 7), CVec2d(0, 0), CVec2d(10, 0)), 3);
  EXPECT_DOUBLE_EQ(F::lengthAtPoint(CVec2d(-3, 7), CVec2d(0, 0), CVec2d(10, 0)), 0);
  EXPECT_DOUBLE_EQ(F::lengthAtPoint(CVec2d(13, 7), CVec2d(0, 0), CVec2d(10, 0)), 10);
  // The half circle from (1, 0) to (−1, 0): a quarter of the way at the top.
  EXPECT_NEAR(F::lengthAtPoint(CVec2d(0, 5), CVec2d(1, 0), CVec2d(-1, 0), 1, CArc2d::ArcCCW), kPi / 2, 1e-9);
  // No arc of radius 0.5 joins points 2 apart.
  EXPECT_TRUE(std::isnan(F::lengthAtPoint(CVec2d(0, 5), CVec2d(1, 0), CVec2d(-1, 0), 0.5, CArc2d::ArcCCW)));
}

TEST(PointAtLength, ClampedEndsAndExtrapolation) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const CVec2d unset(-99, -99);
  const struct { double len; bool clamp, ok; CVec2d out; } cases[] = {
      {4, true, true, {4, 0}},
      {-1, true, false, {0, 0}},             // clamped to the start, reported false
      {10 + 5e-7, true, true, {10 + 5e-7, 0}},  // within the tolerance: computed from the length
      {11, true, false, {10, 0}},
      {11, false, true, {11, 0}},            // on along the carrier
      {-2, false, true, {-2, 0}},
      {kNaN, false, false, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.len << " clamp " << c.clamp);
    // Starting from a value that no case yields shows that the output is written even on failure:
    // the clamped end for a length outside, (0, 0) for NaN.
    CVec2d out = unset;
    EXPECT_EQ(F::pointAtLength(out, &line, c.len, c.clamp), c.ok);
    EXPECT_NEAR(out.x, c.out.x, 1e-12);
    EXPECT_NEAR(out.y, c.out.y, 1e-12);
    CVec2d same = unset;
    EXPECT_EQ(F::pointAtLength(same, CVec2d(0, 0), CVec2d(10, 0), c.len, c.clamp), c.ok);
    EXPECT_EQ(same, out);
  }
  CVec2d out = unset;
  // Without a curve there is no end to clamp to, and the output keeps its old value, unlike with
  // the NaN length above.
  EXPECT_FALSE(F::pointAtLength(out, nullptr, 1, false));
  EXPECT_EQ(out, unset);
}

TEST(PointAtLength, ArcsFromCentreStartEndAndSense) {
  CVec2d out;
  // The arguments are centre, start, end, sense, length and clamp. A length of kPi / 2 on radius 2
  // turns by kPi / 4, which gives (sqrt(2), sqrt(2)); the clockwise call asks for kPi, the whole
  // quarter, and lands on its end.
  ASSERT_TRUE(F::pointAtLength(out, CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), 1, kPi / 2, true));
  EXPECT_NEAR(out.x, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(out.y, std::sqrt(2.0), 1e-12);
  ASSERT_TRUE(F::pointAtLength(out, CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, -2), -1, kPi, true));
  EXPECT_NEAR(out.x, 0, 1e-12);
  EXPECT_NEAR(out.y, -2, 1e-12);
  // Past the end of the quarter, unclamped, the circle goes on.
  ASSERT_TRUE(F::pointAtLength(out, CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), 1, 2 * kPi, false));
  EXPECT_NEAR(out.x, -2, 1e-12);
  EXPECT_NEAR(out.y, 0, 1e-12);
}

TEST(MiddlePoint, OfTwoPointsAndOfAnArc) {
  EXPECT_EQ(F::middlePoint(CVec2d(1, 2), CVec2d(3, 6)), CVec2d(2, 4));
  // The two points are a diameter apart, so radius 1 leaves one possible centre and the sense
  // alone picks the top or the bottom half.
  const CVec2d top = F::middlePoint(CVec2d(1, 0), CVec2d(-1, 0), 1, CArc2d::ArcCCW);
  EXPECT_NEAR(top.x, 0, 1e-12);
  EXPECT_NEAR(top.y, 1, 1e-12);
  const CVec2d bottom = F::middlePoint(CVec2d(1, 0), CVec2d(-1, 0), 1, CArc2d::ArcCW);
  EXPECT_NEAR(bottom.y, -1, 1e-12);
}

}  // namespace
