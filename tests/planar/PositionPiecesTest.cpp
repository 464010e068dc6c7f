/*
 * Checks how pieces are cut from lines, arcs and ellipses, and how curves are compared, merged and
 * moved. subSeg cuts by two lengths, by two points or by the overlap with another curve, and
 * returns null where there is no piece. isSubSeg, isEqualCurve and canMerge answer yes or no
 * within a tolerance, while setExactVertex changes the curve it is given. Direction matters
 * throughout: a piece goes from the first value to the second, and an overlap follows the first
 * curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kora/curves/Ellipse2d.h"
#include "kora/values/Pi.h"
#include "support/ExpectPoint.h"
#include "tova/PositionFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::testing::ExpectSamePoint;
using F = TovaPositionFunc2d;
using Piece = std::unique_ptr<CCurve2d>;

using kora::kPi;

TEST(SubSegByLength, PiecesBetweenTwoLengths) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  // Clamping cuts the range to 0..10 and keeps what is left: 8..15 becomes 8..10, while 12..15 has
  // nothing left and gives null rather than a stop at the end.
  const struct { double a, b; bool clamp; bool exists; CVec2d start, end; } cases[] = {
      {1, 3, true, true, {1, 0}, {3, 0}},
      {3, 1, true, true, {3, 0}, {1, 0}},     // reversed
      {-2, 4, true, true, {0, 0}, {4, 0}},    // clipped to the start
      {8, 15, true, true, {8, 0}, {10, 0}},   // clipped to the end
      {12, 15, true, false, {}, {}},          // wholly past the end
      {-5, -1, true, false, {}, {}},          // wholly before the start
      {-2, 4, false, true, {-2, 0}, {4, 0}},  // unclamped: on the carrier
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " clamp " << c.clamp);
    // The caller owns the piece, so it goes straight into a unique_ptr.
    const Piece piece(F::subSeg(&line, c.a, c.b, c.clamp));
    ASSERT_EQ(piece != nullptr, c.exists);
    if (!piece) continue;
    ExpectSamePoint(piece->StartPoint(), c.start);
    ExpectSamePoint(piece->EndPoint(), c.end);
  }
  EXPECT_EQ(F::subSeg(static_cast<const CCurve2d*>(nullptr), 1, 2, true), nullptr);
  EXPECT_EQ(F::subSeg(&line, NAN, 2, false), nullptr);
}

TEST(SubSegByLength, LengthsAlongCurvesNotParameterisedByLength) {
  // An ellipse's parameter is not its length: the piece must still be as long as asked.
  const kora::CEllipse2d ellipse(CVec2d(0, 0), CVec2d(1, 0), 4, 1, 0, kPi);
  const Piece piece(F::subSeg(&ellipse, 1, 3, true));
  ASSERT_TRUE(piece);
  EXPECT_NEAR(piece->Length(), 2, 1e-6);
  CVec2d at1;
  ASSERT_TRUE(F::pointAtLength(at1, &ellipse, 1, true));
  ExpectSamePoint(piece->StartPoint(), at1, 1e-6);

  const CArc2d arc(CVec2d(0, 0), CVec2d(2, 0), CVec2d(-2, 0), 1);
  const Piece arcPiece(F::subSeg(&arc, 3, 1, true));
  ASSERT_TRUE(arcPiece);
  EXPECT_NEAR(arcPiece->Length(), 2, 1e-12);
  // The parameter of this arc advances by length, so StartT() + 1 is the point at length 1, half a
  // radian round on radius 2. The piece was asked for from 3 to 1 and so ends there.
  ExpectSamePoint(arcPiece->EndPoint(), arc.GetPoint(arc.StartT() + 1));
}

// A piece of no length of an arc is no arc (it fails IsValid): the failure
// result, null. Of a line it is the valid stop of no length.
TEST(SubSegByLength, NoLengthIsNullForAnArcAndAStopForALine) {
  const CArc2d arc(CVec2d(0, 0), CVec2d(2, 0), CVec2d(-2, 0), 1);
  EXPECT_EQ(F::subSeg(&arc, 0, 0, true), nullptr);
  EXPECT_EQ(F::subSeg(&arc, 1, 1, false), nullptr);
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const Piece stop(F::subSeg(&line, 0, 0, true));
  ASSERT_TRUE(stop);
  EXPECT_TRUE(stop->IsValid());
}

TEST(SubSegByPoints, RunsFromTheFirstPointToTheSecond) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const Piece forward(F::subSeg(&line, CVec2d(2, 1), CVec2d(7, -1), true, true));
  ASSERT_TRUE(forward);
  ExpectSamePoint(forward->StartPoint(), CVec2d(2, 0));
  ExpectSamePoint(forward->EndPoint(), CVec2d(7, 0));
  const Piece backward(F::subSeg(&line, CVec2d(7, 0), CVec2d(2, 0), true, true));
  ASSERT_TRUE(backward);
  ExpectSamePoint(backward->StartPoint(), CVec2d(7, 0));
  ExpectSamePoint(backward->EndPoint(), CVec2d(2, 0));
  // Both points project to (3, 0). Given by points that is no piece even on a line, whereas two
  // equal lengths on a line give a stop of no length.
  EXPECT_EQ(F::subSeg(&line, CVec2d(3, 1), CVec2d(3, -1), true, true), nullptr);  // one point
  EXPECT_EQ(F::subSeg(static_cast<const CCurve2d*>(nullptr), CVec2d(0, 0), CVec2d(1, 0), true, true), nullptr);
}

TEST(SubSegByPoints, AcrossTheSeamOfAFullCircle) {
  const CArc2d circle(CVec2d(0, 0), 1, 0, 2 * kPi);
  const CVec2d top(0, 1), northEast(std::sqrt(0.5), std::sqrt(0.5));

  // From the top on counter-clockwise, through the seam at (1, 0), to 45°.
  const Piece round(F::subSeg(&circle, top, northEast, true, true));
  ASSERT_TRUE(round);
  ExpectSamePoint(round->StartPoint(), top);
  ExpectSamePoint(round->EndPoint(), northEast);
  EXPECT_NEAR(round->Length(), 7 * kPi / 4, 1e-9);
  EXPECT_EQ(static_cast<const CArc2d&>(*round).ClockSign(), 1);
  // (2, 0) is 1 from the seam point (1, 0). Had the piece missed the seam, the nearest point would
  // be its end at 45°, about 1.47 away.
  EXPECT_NEAR(F::distanceToCurve(CVec2d(2, 0), round.get(), true), 1, 1e-9);

  // Without keepSense: from the top to 45° the other way round.
  const Piece back(F::subSeg(&circle, top, northEast, true, false));
  ASSERT_TRUE(back);
  ExpectSamePoint(back->StartPoint(), top);
  ExpectSamePoint(back->EndPoint(), northEast);
  EXPECT_NEAR(back->Length(), kPi / 4, 1e-9);
  EXPECT_EQ(static_cast<const CArc2d&>(*back).ClockSign(), -1);

  // An open arc read unbounded is its circle: the piece may leave the arc.
  const CArc2d quarter(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1), 1);
  const Piece beyond(F::subSeg(&quarter, top, CVec2d(-1, 0), false, true));
  ASSERT_TRUE(beyond);
  // The quarter ends at the top, so the piece from there to (-1, 0) lies outside it, 90° further
  // round the circle.
  EXPECT_NEAR(beyond->Length(), kPi / 2, 1e-9);
  ExpectSamePoint(beyond->EndPoint(), CVec2d(-1, 0));
}

TEST(SubSegByOverlap, FirstCommonPieceOfTheFirstCurve) {
  const CLine2d a(CVec2d(0, 0), CVec2d(10, 0));
  // b runs against a's direction and covers x from 5 to 15, so the part shared with a is 5 to 10.
  const CLine2d b(CVec2d(15, 0), CVec2d(5, 0));
  const Piece common(F::subSeg(&a, &b, false));
  ASSERT_TRUE(common);
  ExpectSamePoint(common->StartPoint(), CVec2d(5, 0));  // in a's direction
  ExpectSamePoint(common->EndPoint(), CVec2d(10, 0));
  const CLine2d crossing(CVec2d(5, -5), CVec2d(5, 5));
  EXPECT_EQ(F::subSeg(&a, &crossing, true), nullptr);
  EXPECT_EQ(F::subSeg(&a, static_cast<const CCurve2d*>(nullptr), true), nullptr);
}

TEST(IsSubSeg, LinesAndArcsLyingOnLongerOnes) {
  const CLine2d base(CVec2d(0, 0), CVec2d(10, 0));
  const CLine2d inner(CVec2d(2, 0), CVec2d(6, 0));
  const CLine2d reversedInner(CVec2d(6, 0), CVec2d(2, 0));
  const CLine2d sticksOut(CVec2d(2, 0), CVec2d(10.01, 0));
  const CLine2d off(CVec2d(2, 0.01), CVec2d(6, 0.01));
  // The overhang and the offset above are 0.01, ten times this tolerance, so both must be refused.
  const double tol = 1e-3;
  EXPECT_TRUE(F::isSubSeg(&inner, &base, tol));
  EXPECT_TRUE(F::isSubSeg(&reversedInner, &base, tol));
  EXPECT_TRUE(F::isSubSeg(&base, &base, tol));
  EXPECT_FALSE(F::isSubSeg(&sticksOut, &base, tol));
  EXPECT_FALSE(F::isSubSeg(&off, &base, tol));
  EXPECT_FALSE(F::isSubSeg(&base, &inner, tol));

  // Three quarters of the unit circle, counter-clockwise from 0° to 270°.
  const CArc2d b(CVec2d(0, 0), 1, 0, 1.5 * kPi);
  const CArc2d piece(CVec2d(0, 0), 1, 0.5 * kPi, kPi);
  const CArc2d pieceCw(CVec2d(0, 0), 1, kPi, 0.5 * kPi, -1);
  const CArc2d bigger(CVec2d(0, 0), 1.1, 0.5 * kPi, kPi);
  // Both ends on b, but it runs from 180° round through the gap past 270°.
  const CArc2d throughGap(CVec2d(0, 0), 1, kPi, 0.5 * kPi);
  const CArc2d fullCircle(CVec2d(0, 0), 1, 0, 2 * kPi);
  const CLine2d chord(CVec2d(1, 0), CVec2d(0, 1));
  EXPECT_TRUE(F::isSubSeg(&piece, &b, tol));
  EXPECT_TRUE(F::isSubSeg(&pieceCw, &b, tol));
  EXPECT_FALSE(F::isSubSeg(&bigger, &b, tol));
  // The ends at 180° and 90° lie on b, so testing ends is not enough: the arc also covers 270° to
  // 360°, which b lacks. The full circle has no such gap, and the same arc passes there.
  EXPECT_FALSE(F::isSubSeg(&throughGap, &b, tol));
  EXPECT_TRUE(F::isSubSeg(&throughGap, &fullCircle, tol));
  EXPECT_FALSE(F::isSubSeg(&fullCircle, &b, tol));
  // Both ends of the chord lie on b, but its middle (0.5, 0.5) is about 0.71 from the centre
  // instead of 1.
  EXPECT_FALSE(F::isSubSeg(&chord, &b, tol));
  EXPECT_FALSE(F::isSubSeg(nullptr, &b, tol));
}

TEST(IsEqualCurve, SameLineOrArcEitherWay) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const CLine2d reversed(CVec2d(10, 0), CVec2d(0, 0));
  const CLine2d nearly(CVec2d(0, 1e-7), CVec2d(10, 0));
  // The start of nearly is off by 1e-7, within the 1e-6 allowed. The third argument decides
  // whether a curve running the other way counts as equal.
  EXPECT_TRUE(F::isEqualCurve(&line, &nearly, false, 1e-6));
  EXPECT_FALSE(F::isEqualCurve(&line, &reversed, false, 1e-6));
  EXPECT_TRUE(F::isEqualCurve(&line, &reversed, true, 1e-6));

  const CArc2d upper(CVec2d(0, 0), CVec2d(1, 0), CVec2d(-1, 0), 1);
  const CArc2d upperBack(CVec2d(0, 0), CVec2d(-1, 0), CVec2d(1, 0), -1);
  const CArc2d lower(CVec2d(0, 0), CVec2d(1, 0), CVec2d(-1, 0), -1);  // same ends, other half
  EXPECT_TRUE(F::isEqualCurve(&upper, &upper, false, 1e-6));
  EXPECT_FALSE(F::isEqualCurve(&upper, &upperBack, false, 1e-6));
  EXPECT_TRUE(F::isEqualCurve(&upper, &upperBack, true, 1e-6));
  // The two halves share both ends, so the comparison has to look at the way round as well;
  // allowing reversal does not make them equal.
  EXPECT_FALSE(F::isEqualCurve(&upper, &lower, true, 1e-6));
  EXPECT_FALSE(F::isEqualCurve(&line, &upper, true, 1e-6));
  EXPECT_FALSE(F::isEqualCurve(&line, nullptr, true, 1e-6));
}

TEST(CanMerge, CollinearSegmentsEitherWayRound) {
  const CLine2d a(CVec2d(0, 0), CVec2d(5, 0));
  const CLine2d next(CVec2d(5, 0), CVec2d(9, 0));
  const CLine2d nextReversed(CVec2d(9, 0), CVec2d(5, 0));
  const CLine2d bent(CVec2d(5, 0), CVec2d(9, 1));
  EXPECT_TRUE(F::canMerge(&a, &next, 1e-6, false));
  EXPECT_TRUE(F::canMerge(&a, &nextReversed, 1e-6, false));
  // This line starts where a ends but leaves at a slope of 1 in 4, so sharing an end is not enough
  // to merge.
  EXPECT_FALSE(F::canMerge(&a, &bent, 1e-6, false));
  EXPECT_FALSE(F::canMerge(&a, nullptr, 1e-6, false));
  EXPECT_FALSE(F::canMerge(nullptr, &a, 1e-6, false));

  const CArc2d first(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1), 1);
  const CArc2d second(CVec2d(0, 0), CVec2d(0, 1), CVec2d(-1, 0), 1);
  EXPECT_TRUE(F::canMerge(&first, &second, 1e-6, false));
}

TEST(SetExactVertex, MovesTheEndsOfLinesAndArcs) {
  CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  ASSERT_TRUE(F::setExactVertex(&line, CVec2d(1, 1), CVec2d(4, 5)));
  EXPECT_EQ(line.StartPoint(), CVec2d(1, 1));
  ExpectSamePoint(line.EndPoint(), CVec2d(4, 5), 1e-12);

  CArc2d arc(CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), -1);
  // Both new ends are 2 from the centre and so fit the old circle; centre and sense have to stay
  // as they were.
  ASSERT_TRUE(F::setExactVertex(&arc, CVec2d(0, 2), CVec2d(-2, 0)));
  EXPECT_EQ(arc.Center(), CVec2d(0, 0));
  EXPECT_EQ(arc.ClockSign(), -1);
  ExpectSamePoint(arc.StartPoint(), CVec2d(0, 2), 1e-12);
  ExpectSamePoint(arc.EndPoint(), CVec2d(-2, 0), 1e-12);
  // Clockwise from 90° to 180° is three quarters of the circle, 1.5 kPi · 2 = 3 kPi; the short way
  // would give kPi.
  EXPECT_NEAR(arc.Length(), 3 * kPi, 1e-12);  // clockwise from 90° to 180°

  kora::CEllipse2d ellipse(CVec2d(0, 0), CVec2d(1, 0), 2, 1, 0, 1);
  // An ellipse is refused, so callers must check the result before relying on the new ends.
  EXPECT_FALSE(F::setExactVertex(&ellipse, CVec2d(0, 0), CVec2d(1, 1)));
  EXPECT_FALSE(F::setExactVertex(nullptr, CVec2d(0, 0), CVec2d(1, 1)));
}

}  // namespace
