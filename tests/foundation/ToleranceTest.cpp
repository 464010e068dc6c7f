/*
 * Fixes the edge behaviour of the tolerance comparisons and the rounding helpers built for inexact
 * input. The comparisons come in two families: the first treats equality as strict at the band
 * edge, while the nearly-equal family includes the edge and turns relative when the tolerance is
 * zero. The rounding tests cover values a hair away from an integer, ties, NaN and numbers too
 * large for an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "foundation/Compare.h"
#include "foundation/Numeric.h"
#include "tova/Tolerance.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A power of two, so that 1 ± kTol is exact and the band edge is hit exactly.
const double kTol = std::ldexp(1.0, -20);

// One pair of operands with the answer expected from each of the five comparisons.
struct Comparison {
  double a, b;
  bool equal, less, lessEqual, greater, greaterEqual;
};

// Exactly on the band edge a pair is neither equal, less nor greater, yet both inclusive
// comparisons hold. So isLessAndEqual cannot be replaced by isEqual or isLess.
TEST(Comparisons, BandEdgesAreStrictOrInclusiveAsDocumented) {
  const Comparison cases[] = {
      {1.0, 1.0, true, false, true, false, true},
      {1.0, 1.0 + kTol, false, false, true, false, true},        // b on the upper edge
      {1.0 + kTol, 1.0, false, false, true, false, true},        // a on the upper edge
      {1.0, 1.0 + 2 * kTol, false, true, true, false, false},    // outside below
      {1.0 + 2 * kTol, 1.0, false, false, false, true, true},    // outside above
      {1.0, 1.0 + kTol / 2, true, false, true, false, true},     // inside the band
  };
  for (const Comparison& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(isEqual(c.a, c.b, kTol), c.equal);
    EXPECT_EQ(isLess(c.a, c.b, kTol), c.less);
    EXPECT_EQ(isLessAndEqual(c.a, c.b, kTol), c.lessEqual);
    EXPECT_EQ(isGreater(c.a, c.b, kTol), c.greater);
    EXPECT_EQ(isGreaterAndEqual(c.a, c.b, kTol), c.greaterEqual);
  }
}

TEST(Comparisons, NaNAndInfinityAgainstItselfAreFalseEverywhere) {
  // Infinity minus itself is NaN, so that row fails like the others, even though the operands are
  // identical.
  const double pairs[][3] = {{kNaN, 1, 1e-6}, {1, kNaN, 1e-6}, {1, 1, kNaN}, {kInf, kInf, 1e-6}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p[0] << " vs " << p[1] << " tol " << p[2]);
    EXPECT_FALSE(isEqual(p[0], p[1], p[2]));
    EXPECT_FALSE(isLess(p[0], p[1], p[2]));
    EXPECT_FALSE(isLessAndEqual(p[0], p[1], p[2]));
    EXPECT_FALSE(isGreater(p[0], p[1], p[2]));
    EXPECT_FALSE(isGreaterAndEqual(p[0], p[1], p[2]));
  }
  // Opposite infinities differ by infinity, which is a proper value and clears the band.
  EXPECT_TRUE(isLess(-kInf, kInf, 1e-6));
}

TEST(Comparisons, DifferenceKeepsPrecisionOfHugeOperands) {
  // 1e17 and its neighbour differ by 16: a double difference is exact here,
  // but the long double path must not lose it either.
  const double a = 1e17;
  const double b = std::nextafter(a, kInf);
  // The gap of 16 exceeds a tolerance of 15, but equals one of 16, and the comparison is strict.
  EXPECT_TRUE(isLess(a, b, 15));
  EXPECT_FALSE(isLess(a, b, 16));
}

TEST(NearlyEqual, InclusiveAndRelativeForZeroTolerance) {
  using tova::detail::compareWithTolerance;
  using tova::detail::isNearlyEqual;
  EXPECT_TRUE(isNearlyEqual(1.0, 1.0 + kTol, kTol));  // edge included, unlike isEqual
  EXPECT_FALSE(isNearlyEqual(1.0, 1.0 + 2 * kTol, kTol));
  // At 1e6 the relative band is 1e6 * 1e-12 = 1e-6, so a gap of 1e-7 passes and one of 1e-5 does
  // not.
  EXPECT_TRUE(isNearlyEqual(1e6, 1e6 + 1e-7, 0));      // within 1e-12 relative
  EXPECT_FALSE(isNearlyEqual(1e6, 1e6 + 1e-5, 0));
  EXPECT_TRUE(isNearlyEqual(0, 5e-13, 0));             // absolute floor 1e-12
  EXPECT_FALSE(isNearlyEqual(0, 2e-12, 0));
  EXPECT_FALSE(isNearlyEqual(kNaN, kNaN, 1));

  EXPECT_EQ(compareWithTolerance(1.0 + 2 * kTol, 1.0, kTol), 1);
  EXPECT_EQ(compareWithTolerance(1.0, 1.0 + 2 * kTol, kTol), -1);
  EXPECT_EQ(compareWithTolerance(1.0, 1.0 + kTol, kTol), 0);
  // A result of 0 means neither side is provably larger; it does not imply isNearlyEqual, which is
  // false for NaN.
  EXPECT_EQ(compareWithTolerance(kNaN, 1.0, kTol), 0);
}

TEST(SamePoint, SquaredDistanceWithinToleranceInclusive) {
  using tova::detail::isSamePoint;
  EXPECT_TRUE(isSamePoint(kora::CVec2d(0, 0), kora::CVec2d(0.5, 0), 0.5));
  // The squared distance is 0.5 against a squared tolerance of 0.25, although each coordinate
  // alone is within 0.5.
  EXPECT_FALSE(isSamePoint(kora::CVec2d(0, 0), kora::CVec2d(0.5, 0.5), 0.5));
  EXPECT_TRUE(isSamePoint(kora::CVec3d(1, 2, 3), kora::CVec3d(1, 2, 3.25), 0.25));
  EXPECT_FALSE(isSamePoint(kora::CVec3d(1, 2, 3), kora::CVec3d(1, 2, 3.5), 0.25));
}

TEST(Rounding, FloorAndCeilForgiveAHairOnTheirSide) {
  // A hair here is 1e-10. Without the snap, 2.9999999999 would floor to 2 and −2.9999999999 would
  // ceil to −2.
  const struct { double x; int floor, ceil; } cases[] = {
      {2.9999999999, 3, 3},  // a hair below 3
      {3.0, 3, 3},           // an exact integer is itself both ways
      {3.0000000001, 3, 3},  // a hair above 3
      {2.5, 2, 3},
      {-2.5, -3, -2},
      {-3.0, -3, -3},
      {-2.9999999999, -3, -3},
      {0.0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(tovaFloor(c.x), c.floor);
    EXPECT_EQ(tovaCeil(c.x), c.ceil);
  }
}

TEST(Rounding, OutOfRangeSaturatesAndNaNIsZero) {
  EXPECT_EQ(tovaFloor(kNaN), 0);
  EXPECT_EQ(tovaCeil(kNaN), 0);
  // Converting an out-of-range double to int is undefined in C++, so the limit has to be applied
  // before the cast.
  EXPECT_EQ(tovaFloor(1e300), INT_MAX);
  EXPECT_EQ(tovaCeil(-kInf), INT_MIN);
}

TEST(Rounding, StandardizeSnapsToMultiplesOfTheStep) {
  // The quotient is rounded to the nearest integer, with halves going away from zero: 7.4 / 2.5 =
  // 2.96 gives 3 steps, or 7.5, and −1.5 gives −2.
  const struct { double value, step, snapped; } cases[] = {
      {0.45, 1, 0}, {0.4, 1, 0},  {0.5, 1, 1},     {-1.5, 1, -2}, {1.5, 1, 2},
      {-0.45, 1, 0}, {7.4, 2.5, 7.5}, {-3.7, 0.5, -3.5}, {12, 5, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
    EXPECT_DOUBLE_EQ(standardize(c.value, c.step), c.snapped);
  }
  EXPECT_EQ(tova::detail::roundNearest(kNaN), 0);
  // A zero step has no multiples to snap to, so the result is NaN, not the value unchanged.
  EXPECT_TRUE(std::isnan(standardize(1, 0)));
}

// Rounding can leave a difference that should be zero slightly negative, and a plain square root
// would turn it into NaN. A real NaN still passes through.
TEST(Rounding, SafeSqrtTakesAHairBelowZeroAsZero) {
  EXPECT_EQ(tova::detail::safeSqrt(4), 2);
  EXPECT_EQ(tova::detail::safeSqrt(-1e-15), 0);
  EXPECT_EQ(tova::detail::safeSqrt(-0.0), 0);
  EXPECT_TRUE(std::isnan(tova::detail::safeSqrt(kNaN)));
}

TEST(Globals, MergeToleranceStartsAtATenThousandth) {
  // The global is mutable state, so a test in the same process that changes it must restore it or
  // this check depends on run order.
  EXPECT_EQ(g_dMergePolygonDistEpsilon, 0.0001);
}

}  // namespace
