/*
 * Joins pairs of planar curves and checks the single curve that comes out. Each table row holds
 * two curve factories, the options and the expected outcome; one parameterised test builds fresh
 * curves from them, merges them, and compares validity, type, length, ends and direction. A merged
 * result is a new curve that the caller owns, while a refusal must leave null in the output
 * pointer. Two plain tests after the table cover the default options, null arguments, spline
 * input, and ends that meet at large coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/predicates/CurveMerger.h"
#include "kora/values/Pi.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CEllipse2d;
using kora::CLine2d;
using kora::CurveMergeOption;
using kora::CurveMerger;
using kora::CVec2d;

using kora::kPi;

using Make = std::function<CCurve2d*()>;

// The lambda copies both points, so a row can build its line long after this call has returned.
// Each call of the factory allocates a new curve, and the caller must take ownership of it.
Make Line(CVec2d s, CVec2d e) {
  return [=] { return new CLine2d(s, e); };
}
// Angles are in radians, and a1 must be reached from a0 by turning in the given sense: 1
// counter-clockwise, -1 clockwise. For example centre (1, 1), radius 2, from 0 to pi/2 with sense
// 1 starts at (3, 1) and ends at (1, 3).
Make Arc(CVec2d c, double r, double a0, double a1, int sense) {
  return [=] { return new CArc2d(c, r, a0, a1, sense); };
}

// The arguments are positional, so a row that changes a late flag has to spell out the ones before
// it: allowing reversal means writing Option(2, 1e-12, false, true).
CurveMergeOption Option(int mode = 2, double tol = 1e-12, bool overlap = false, bool reverse = false,
                        bool closed = true) {
  // The values go in by position, and the last three are all bool, so swapping two of them would
  // still compile and quietly test another option.
  return {mode, tol, kora::g_AngleEpsilon, overlap, reverse, closed};
}

struct MergeCase {
  std::string name;
  // Factories rather than curves keep the row copyable, which gtest needs for its parameters, and
  // give the test curves of its own to delete.
  Make a, b;
  CurveMergeOption option;
  bool merges;
  // Expected merged curve: its ends and length (only when it merges).
  CVec2d start, end;
  // The ends alone can't tell a closed curve from a point. For two halves of a circle both ends
  // are (2, 0), and the length of 4 pi shows that the whole turn is there.
  double length;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MergeCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTable, MergedCurveCoversBothPiecesInTheFirstOnesDirection) {
  const MergeCase& c = GetParam();
  std::unique_ptr<CCurve2d> a(c.a()), b(c.b());
  // Taken before the merge, so that the comparison afterwards can show that the inputs did not
  // move.
  const CVec2d aStart = a->StartPoint(), bStart = b->StartPoint();
  CCurve2d* raw = reinterpret_cast<CCurve2d*>(&raw);  // must be overwritten either way
  const bool ok = CurveMerger(c.option).MergeCurves(a.get(), b.get(), &raw);
  // Ownership is taken before the first assertion, because a failed ASSERT returns from the test
  // at once and would leak the merged curve.
  std::unique_ptr<CCurve2d> merged(raw);
  ASSERT_EQ(ok, c.merges);
  // The inputs are read only.
  EXPECT_EQ(a->StartPoint(), aStart);
  EXPECT_EQ(b->StartPoint(), bStart);
  // A refused row stops here, which is why such rows can leave the expected ends empty and the
  // length zero.
  if (!ok) {
    EXPECT_EQ(raw, nullptr);
    return;
  }
  ASSERT_NE(merged, nullptr);
  // The result must be a separate object: a and merged each delete what they hold, so a shared
  // pointer would be deleted twice.
  EXPECT_NE(merged.get(), a.get());
  EXPECT_TRUE(merged->IsValid());
  EXPECT_EQ(merged->Type(), a->Type());
  EXPECT_NEAR(merged->Length(), c.length, 1e-9);
  EXPECT_LT(merged->StartPoint().Distance(c.start), 1e-9);
  EXPECT_LT(merged->EndPoint().Distance(c.end), 1e-9);
  // Runs the way a runs, at a's start tangent.
  const double ta = merged->GetNearestT(a->StartPoint());
  // The direction is compared where a starts, which need not be where the merged curve starts. In
  // LinesSecondBeforeFirst, a starts at (5, 0), inside the merged line from (0, 0) to (8, 0).
  // Between unit vectors, a dot product above 0.999999 means an angle below about 0.0014 radians;
  // a reversed result would give -1.
  EXPECT_GT(merged->GetFirstDer(ta).Normalized().Dot(a->StartVt()), 0.999999);
}

const double kR = 2;
// Arc lengths at radius kR. With a radius of 2, half a turn is 2 pi long and a full turn 4 pi.
const double kHalf = kPi * kR, kQuarter = kPi * kR / 2, kFull = 2 * kPi * kR;

// Many rows come in pairs where one option or coordinate turns a refusal into a merge. A gap of
// 0.5 closes under a tolerance of 0.999 and the length of 8 includes it, yet a kink is refused
// under the same tolerance. Mode 1 refuses a second curve that lies before the first, mode 2
// accepts it. In OverlapCappedAtOneTurn the sweeps 1.5 pi and pi add up to 2.5 pi, but the result
// stops at 2 pi. The row names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    CurveMerger, MergeTable,
    ::testing::Values(
        MergeCase{"LinesEndToStart", Line({0, 0}, {5, 0}), Line({5, 0}, {8, 0}), Option(), true, {0, 0}, {8, 0}, 8},
        MergeCase{"LinesSecondBeforeFirst", Line({5, 0}, {8, 0}), Line({0, 0}, {5, 0}), Option(), true, {0, 0}, {8, 0}, 8},
        MergeCase{"SecondBeforeFirstNeedsMode2", Line({5, 0}, {8, 0}), Line({0, 0}, {5, 0}), Option(1), false, {}, {}, 0},
        MergeCase{"UnknownMode", Line({0, 0}, {5, 0}), Line({5, 0}, {8, 0}), Option(3), false, {}, {}, 0},
        MergeCase{"SlantedLines", Line({1, 1}, {4, 5}), Line({4, 5}, {7, 9}), Option(), true, {1, 1}, {7, 9}, 10},
        MergeCase{"GapWithinTolerance", Line({0, 0}, {5, 0}), Line({5.5, 0}, {8, 0}), Option(2, 0.999), true, {0, 0}, {8, 0}, 8},
        MergeCase{"GapBeyondTolerance", Line({0, 0}, {5, 0}), Line({5.5, 0}, {8, 0}), Option(), false, {}, {}, 0},
        MergeCase{"Kink", Line({0, 0}, {5, 0}), Line({5, 0}, {8, 1}), Option(2, 0.999), false, {}, {}, 0},
        MergeCase{"ParallelButOffset", Line({0, 0}, {5, 0}), Line({5, 1e-3}, {8, 1e-3}), Option(), false, {}, {}, 0},
        MergeCase{"OppositeLineRefused", Line({0, 0}, {5, 0}), Line({8, 0}, {5, 0}), Option(), false, {}, {}, 0},
        MergeCase{"OppositeLineReversed", Line({0, 0}, {5, 0}), Line({8, 0}, {5, 0}), Option(2, 1e-12, false, true), true, {0, 0}, {8, 0}, 8},
        MergeCase{"OverlapRefused", Line({0, 0}, {5, 0}), Line({3, 0}, {8, 0}), Option(), false, {}, {}, 0},
        MergeCase{"OverlapUnited", Line({0, 0}, {5, 0}), Line({3, 0}, {8, 0}), Option(2, 1e-12, true), true, {0, 0}, {8, 0}, 8},
        MergeCase{"SecondInsideFirst", Line({0, 0}, {5, 0}), Line({1, 0}, {2, 0}), Option(2, 1e-12, true), true, {0, 0}, {5, 0}, 5},
        MergeCase{"FirstInsideSecond", Line({1, 0}, {2, 0}), Line({0, 0}, {5, 0}), Option(2, 1e-12, true), true, {0, 0}, {5, 0}, 5},
        MergeCase{"FirstInsideSecondNeedsMode2", Line({1, 0}, {2, 0}), Line({0, 0}, {5, 0}), Option(1, 1e-12, true), false, {}, {}, 0},
        MergeCase{"DisjointLines", Line({0, 0}, {5, 0}), Line({6, 0}, {8, 0}), Option(2, 1e-12, true), false, {}, {}, 0},
        MergeCase{"QuarterArcs", Arc({1, 1}, kR, 0, kPi / 2, 1), Arc({1, 1}, kR, kPi / 2, kPi, 1), Option(), true, {3, 1}, {-1, 1}, kHalf},
        MergeCase{"ClockwiseArcs", Arc({0, 0}, kR, kPi, kPi / 2, -1), Arc({0, 0}, kR, kPi / 2, 0, -1), Option(), true, {-2, 0}, {2, 0}, kHalf},
        MergeCase{"ArcsAcrossTheSeam", Arc({0, 0}, kR, -kPi / 2, 0, 1), Arc({0, 0}, kR, 0, kPi / 2, 1), Option(), true, {0, -2}, {0, 2}, kHalf},
        MergeCase{"ArcBeforeArc", Arc({0, 0}, kR, kPi / 2, kPi, 1), Arc({0, 0}, kR, 0, kPi / 2, 1), Option(), true, {2, 0}, {-2, 0}, kHalf},
        MergeCase{"TangentCircle", Arc({0, 0}, kR, 0, kPi / 2, 1), Arc({0, -1}, 3, kPi / 2, kPi, 1), Option(2, 0.999), false, {}, {}, 0},
        MergeCase{"OtherCentre", Arc({0, 0}, kR, 0, kPi / 2, 1), Arc({0, 0.01}, kR, kPi / 2, kPi, 1), Option(), false, {}, {}, 0},
        MergeCase{"OppositeArcRefused", Arc({0, 0}, kR, 0, kPi / 2, 1), Arc({0, 0}, kR, kPi, kPi / 2, -1), Option(), false, {}, {}, 0},
        MergeCase{"OppositeArcReversed", Arc({0, 0}, kR, 0, kPi / 2, 1), Arc({0, 0}, kR, kPi, kPi / 2, -1), Option(2, 1e-12, false, true), true, {2, 0}, {-2, 0}, kHalf},
        MergeCase{"HalvesCloseTheCircle", Arc({0, 0}, kR, 0, kPi, 1), Arc({0, 0}, kR, kPi, 2 * kPi, 1), Option(), true, {2, 0}, {2, 0}, kFull},
        MergeCase{"ClosingRefused", Arc({0, 0}, kR, 0, kPi, 1), Arc({0, 0}, kR, kPi, 2 * kPi, 1), Option(2, 1e-12, false, false, false), false, {}, {}, 0},
        MergeCase{"OverlapRoundTheFarSide", Arc({0, 0}, kR, 0, 1.5 * kPi, 1), Arc({0, 0}, kR, 1.5 * kPi, 2.5 * kPi, 1), Option(), false, {}, {}, 0},
        MergeCase{"OverlapCappedAtOneTurn", Arc({0, 0}, kR, 0, 1.5 * kPi, 1), Arc({0, 0}, kR, 1.5 * kPi, 2.5 * kPi, 1), Option(2, 1e-12, true), true, {2, 0}, {2, 0}, kFull},
        MergeCase{"OverlappingArcs", Arc({0, 0}, kR, 0, kPi / 2, 1), Arc({0, 0}, kR, kPi / 4, kPi, 1), Option(2, 1e-12, true), true, {2, 0}, {-2, 0}, kHalf},
        MergeCase{"ArcOverlapReachingBack", Arc({0, 0}, kR, 0, kPi / 2, 1), Arc({0, 0}, kR, -kPi / 2, kPi / 4, 1), Option(2, 1e-12, true), true, {0, -2}, {0, 2}, kHalf},
        MergeCase{"EllipseHalves", [] { return new CEllipse2d({1, 2}, {1, 1}, 3, 1, 0, kPi); },
                  [] { return new CEllipse2d({1, 2}, {1, 1}, 3, 1, kPi, 2 * kPi); }, Option(), true,
                  CVec2d(1, 2) + CVec2d(1, 1).Normalized() * 3, CVec2d(1, 2) + CVec2d(1, 1).Normalized() * 3,
                  CEllipse2d({0, 0}, {1, 0}, 3, 1, 0, 2 * kPi).Length()},
        MergeCase{"TurnedEllipse", [] { return new CEllipse2d({0, 0}, {1, 0}, 3, 1, 0, kPi / 2); },
                  [] { return new CEllipse2d({0, 0}, {0, 1}, 3, 1, kPi / 2, kPi); }, Option(2, 0.999), false, {}, {}, 0},
        MergeCase{"LineAndArc", Line({0, 0}, {2, 0}), Arc({2, 2}, 2, -kPi / 2, 0, 1), Option(2, 0.999), false, {}, {}, 0},
        MergeCase{"ZeroLengthLine", Line({0, 0}, {5, 0}), [] { return new CLine2d({5, 0}, {1, 0}, {0, 0}); }, Option(), false, {}, {}, 0},
        MergeCase{"DegenerateLine", Line({0, 0}, {5, 0}), Line({5, 0}, {5, 0}), Option(), false, {}, {}, 0},
        MergeCase{"NaNTolerance", Line({0, 0}, {5, 0}), Line({5, 0}, {8, 0}), Option(2, std::nan("")), false, {}, {}, 0},
        MergeCase{"NaNPoint", Line({0, 0}, {5, 0}), Line({5, 0}, {std::nan(""), 0}), Option(2, 0.999), false, {}, {}, 0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(CurveMerger, DefaultsAndArgumentsThatMergeNothing) {
  // The helper Option() states its own defaults and does not read these, so the table would not
  // notice a change to the defaults of the struct. These checks do.
  const CurveMergeOption defaults;
  EXPECT_EQ(defaults.mode, 2);
  EXPECT_EQ(defaults.distEpsilon, 1e-12);
  EXPECT_EQ(defaults.angleEpsilon, kora::g_AngleEpsilon);
  EXPECT_FALSE(defaults.allowOverlap);
  EXPECT_FALSE(defaults.allowReverse);
  EXPECT_TRUE(defaults.allowClosed);

  const CLine2d a({0, 0}, {5, 0}), b({5, 0}, {8, 0});
  const CurveMerger merger;
  EXPECT_FALSE(merger.MergeCurves(&a, &b, nullptr));
  // Starts out non-null so that the null check below shows that the failed call cleared it. The
  // cast just supplies an address; nothing is written through it.
  CCurve2d* merged = &const_cast<CLine2d&>(a);
  EXPECT_FALSE(merger.MergeCurves(nullptr, &b, &merged));
  EXPECT_EQ(merged, nullptr);
  EXPECT_FALSE(merger.MergeCurves(&a, nullptr, &merged));
  // Degree 1 with two equally weighted poles traces the same segments as a and b, which do meet
  // end to end. The refusal therefore comes from the kind of curve and not from its geometry.
  const kora::CNurbsCurve2d s1(1, {0, 0, 1, 1}, {1, 1}, {{0, 0}, {5, 0}});
  const kora::CNurbsCurve2d s2(1, {0, 0, 1, 1}, {1, 1}, {{5, 0}, {8, 0}});
  EXPECT_FALSE(merger.MergeCurves(&s1, &s2, &merged));
}

TEST(CurveMerger, ExactlyComputedEndsMeetAtLargeCoordinatesUnderTheTinyDefault) {
  // 1e-12 is below the rounding of coordinates near 1e5.
  const CVec2d o(123456.789, 98765.4321), d = CVec2d(3, 4).Normalized();
  // The end of a and the start of b come from the same expression, so the points passed in are
  // equal to the bit. Doubles near 123456 lie about 1.5e-11 apart, more than ten times the default
  // tolerance, so a rounding difference of one step in recomputing either end would already exceed
  // 1e-12.
  const CLine2d a(o, o + d * 10.1), b(o + d * 10.1, o + d * 20.3);
  CCurve2d* merged = nullptr;
  ASSERT_TRUE(CurveMerger().MergeCurves(&a, &b, &merged));
  std::unique_ptr<CCurve2d> owned(merged);
  EXPECT_NEAR(merged->Length(), a.Length() + b.Length(), 1e-9);
}

}  // namespace
