/*
 * Pins down the angle helpers at the places where a small change would alter their answers:
 * interval ends, half turns, zero vectors, NaN and nearly parallel directions. Most tests walk a
 * table of cases and trace the inputs, so a failure names its row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Numeric.h"
#include "tova/Angle.h"

namespace {

using kora::CArc2d;
using kora::CVec2d;
using kora::CVec3d;
using tova::detail::kHalfPi;
using tova::detail::kPi;
using tova::detail::kTwoPi;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AngleBetweenBounds, UpperBoundExcludedBoundsReorderedFlagComplements) {
  const struct { double a, b, angle; bool inside; } cases[] = {
      {0, 1, 0, true},            // lower bound included
      {0, 1, 1, false},           // upper bound excluded
      {0, 1, 1 - 2e-6, true},
      {0, 1, -1e-6, true},        // within the tolerance below the lower bound
      {0, 1, -2e-6, false},
      {1, 0, 0, true},            // bounds given high first
      {1, 0, 1, false},
      {1, 0, 0.5, true},
      {0, 1, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " in " << c.a << ", " << c.b);
    EXPECT_EQ(IsAngleBetween(c.a, c.b, c.angle, true, 1e-6), c.inside);
    // The cleared flag gives the exact complement, so the upper bound, excluded above, counts as
    // inside here.
    EXPECT_EQ(IsAngleBetween(c.a, c.b, c.angle, false, 1e-6), !c.inside);
  }
}

TEST(ArcType, SignGivesSenseMagnitudeGivesMajor) {
  // A magnitude of exactly 1 is still a minor arc. NaN fails every comparison and so ends up as
  // the clockwise major arc.
  const struct { double x; CArc2d::ArcType type; } cases[] = {
      {2, CArc2d::MajorArcCCW}, {1.0000001, CArc2d::MajorArcCCW}, {1, CArc2d::ArcCCW},
      {0.5, CArc2d::ArcCCW},    {0, CArc2d::ArcCCW},              {-0.0, CArc2d::ArcCCW},
      {-1, CArc2d::ArcCW},      {-1.0000001, CArc2d::MajorArcCW}, {kNaN, CArc2d::MajorArcCW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(getArcType(c.x), c.type);
  }
}

TEST(SpanAngle, AbsoluteDifferenceOrItsComplement) {
  EXPECT_DOUBLE_EQ(getSpanAngle(2, 0.5, true), 1.5);
  EXPECT_DOUBLE_EQ(getSpanAngle(0.5, 2, true), 1.5);
  EXPECT_DOUBLE_EQ(getSpanAngle(0.5, 2, false), kTwoPi - 1.5);
  // Equal angles leave a complement of a full turn, not zero.
  EXPECT_DOUBLE_EQ(getSpanAngle(1, 1, false), kTwoPi);
}

TEST(AngleTo, TurnInEitherSense) {
  // The two senses add up to a full turn, except for parallel vectors, where both are 0, and a
  // zero vector, where both are a quarter turn.
  const struct { CVec2d u, w; double ccw, cw; } cases[] = {
      {{1, 0}, {0, 1}, kHalfPi, 3 * kHalfPi},
      {{1, 0}, {0, -3}, 3 * kHalfPi, kHalfPi},
      {{2, 0}, {5, 0}, 0, 0},
      {{1, 0}, {-1, 0}, kPi, kPi},
      {{1, 0}, {-1, 1e-13}, kPi, kPi},    // within the cosine cut-off
      {{1, 1}, {-1, 1}, kHalfPi, 3 * kHalfPi},
      {{0, 0}, {0, 1}, kHalfPi, kHalfPi},  // zero vector
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u.x << "," << c.u.y << " to " << c.w.x << "," << c.w.y);
    EXPECT_NEAR(angleTo(c.u, c.w, false), c.ccw, 1e-12);
    EXPECT_NEAR(angleTo(c.u, c.w, true), c.cw, 1e-12);
  }
}

TEST(AngleBetween, UndirectedAndNormalisesInPlace) {
  CVec2d u(3, 0), w(0, -4);
  // The arguments are overwritten with their unit vectors, so callers that still need the lengths
  // must keep copies.
  EXPECT_DOUBLE_EQ(angleBetween(u, w), kHalfPi);
  EXPECT_EQ(u, CVec2d(1, 0));
  EXPECT_EQ(w, CVec2d(0, -1));

  CVec2d a(1, 1), b(-2, -2);
  // The arc cosine is steep near −1: a cosine off by 2e-16 moves the angle by about 2e-8, hence
  // the wide tolerance.
  EXPECT_NEAR(angleBetween(a, b), kPi, 1e-7);
  // Squaring 1e300 overflows a double, so a plain root of summed squares would lose the direction.
  CVec2d c(1e300, 0), d(-1e300, 0);
  EXPECT_EQ(angleBetween(c, d), kPi);

  // A length of 1e-17 counts as zero: the vector is cleared and the angle falls back to a quarter
  // turn.
  CVec2d zero(1e-17, 0), v(5, 5);
  EXPECT_DOUBLE_EQ(angleBetween(zero, v), kHalfPi);
  EXPECT_EQ(zero, CVec2d(0, 0));
}

TEST(AngleBetween3d, ToleranceSnapsNearParallelToZeroOrPi) {
  EXPECT_DOUBLE_EQ(angleBetween3d({1, 0, 0}, {0, 0, 2}, 1e-9), kHalfPi);
  EXPECT_NEAR(angleBetween3d({1, 0, 0}, {1, 1, 0}, 1e-9), kPi / 4, 1e-15);
  EXPECT_EQ(angleBetween3d({1, 0, 0}, {-1, 1e-4, 0}, 1e-6), kPi);  // cos within 1e-6 of −1
  EXPECT_GT(angleBetween3d({1, 0, 0}, {1, 1e-4, 0}, 0), 0);        // relative rule keeps it
  // Here the cosine is only about 5e-15 short of 1 and snaps to 0; with 1e-4 above it is 5e-9
  // short and survives.
  EXPECT_EQ(angleBetween3d({1, 0, 0}, {1, 1e-7, 0}, 0), 0);
  EXPECT_DOUBLE_EQ(angleBetween3d({0, 0, 0}, {1, 0, 0}, 1e-6), kHalfPi);
}

}  // namespace
