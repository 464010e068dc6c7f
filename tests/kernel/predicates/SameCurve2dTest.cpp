#include <gtest/gtest.h>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/predicates/BentCurve.h"
#include "kora/predicates/SameCurve2d.h"
#include "kora/values/Pi.h"

namespace {

using kora::CArc2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::isSameCurve2d;

using kora::kPi;

TEST(SameCurve2d, LinesMatchByEndsInOrder) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  EXPECT_TRUE(isSameCurve2d(&line, &line));
  const CLine2d copy(CVec2d(5e-7, 0), CVec2d(10, -5e-7));
  EXPECT_TRUE(isSameCurve2d(&line, &copy));
  const CLine2d other(CVec2d(0, 0), CVec2d(10, 2e-6));
  EXPECT_FALSE(isSameCurve2d(&line, &other));
  EXPECT_TRUE(isSameCurve2d(&line, &other, 1e-5));  // a wider tolerance accepts it
  const CLine2d reversed(CVec2d(10, 0), CVec2d(0, 0));
  EXPECT_FALSE(isSameCurve2d(&line, &reversed));
  // The same segment from another base point and range.
  const CLine2d rebased(CVec2d(-5, 0), CVec2d(1, 0), {5, 15});
  EXPECT_TRUE(isSameCurve2d(&line, &rebased));
  EXPECT_FALSE(isSameCurve2d(&line, nullptr));
  EXPECT_FALSE(isSameCurve2d(nullptr, nullptr));
}

TEST(SameCurve2d, ArcsNeedCentreRadiusSenseAndSweep) {
  const CArc2d arc(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1), 1);
  const CArc2d copy(CVec2d(0, 0), 1, 0, kPi / 2, 1);
  EXPECT_TRUE(isSameCurve2d(&arc, &copy));
  // The other way round the circle between the same ends.
  const CArc2d complement(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1), -1);
  EXPECT_FALSE(isSameCurve2d(&arc, &complement));
  // Same ends, bulging the other way.
  const CArc2d mirrored(CVec2d(1, 1), CVec2d(1, 0), CVec2d(0, 1), -1);
  EXPECT_FALSE(isSameCurve2d(&arc, &mirrored));
  const CLine2d chord(CVec2d(1, 0), CVec2d(0, 1));
  EXPECT_FALSE(isSameCurve2d(&arc, &chord));
}

TEST(SameCurve2d, FullCircleIsNotAPointArc) {
  const CArc2d circle(CVec2d(0, 0), 1, 0, 2 * kPi, 1);
  CArc2d dot = circle;
  ASSERT_TRUE(dot.SetRange({circle.StartT(), circle.StartT()}));
  EXPECT_FALSE(isSameCurve2d(&circle, &dot));  // the ends agree, the sweep does not
}

TEST(SameCurve2d, EllipsesWithTheSameEndsAndLengthButAnotherCarrierDiffer) {
  const kora::CEllipse2d quarter(CVec2d(0, 0), CVec2d(1, 0), 2, 1, 0, kPi / 2);  // (2, 0) to (0, 1)
  const kora::CEllipse2d copy(CVec2d(0, 0), CVec2d(1, 0), 2, 1, 0, kPi / 2);
  EXPECT_TRUE(isSameCurve2d(&quarter, &copy));
  // The quarter of the ellipse about (2, 1) between the same points, run the
  // same way: equally long, bulging the other way.
  kora::CEllipse2d other(CVec2d(2, 1), CVec2d(1, 0), 2, 1, kPi, 3 * kPi / 2);
  other.Reverse();
  ASSERT_NEAR(other.StartPoint().Distance({2, 0}), 0, 1e-9);
  ASSERT_NEAR(other.Length(), quarter.Length(), 1e-9);
  EXPECT_FALSE(isSameCurve2d(&quarter, &other));
}

TEST(SameCurve2d, OtherKindsCompareInteriorPoints) {
  const testcurves::CBentCurve bent(0.01, 0, 10), same(0.01, 0, 10), flatter(0.005, 0, 10);
  EXPECT_TRUE(isSameCurve2d(&bent, &same));
  EXPECT_FALSE(isSameCurve2d(&bent, &flatter));  // same ends, different carrier
}

}  // namespace
