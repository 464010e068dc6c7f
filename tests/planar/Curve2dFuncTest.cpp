/*
 * Checks editing operations on single curves and on chains: nearest points and tangents, breaking,
 * merging, testing for a common carrier, and extending to a target. The carrier is the unbounded
 * line or full circle under a curve, and many cases turn on whether a result may lie there, beyond
 * the curve's range. Breaking and merging hand back new curves, which the tests put into CRefPtr,
 * while extending changes its curve in place. Failures are checked through return values, error
 * codes and the state left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "support/ExpectPoint.h"
#include "tova/Curve2dFunc.h"

using namespace kora;
using kora::testing::ExpectSamePoint;
using kora::testing::kPi;
using F = TovaCurve2dFunc;

namespace {

TEST(Curve2dFunc, NearestPointsAndTangents) {
  // A quarter circle of radius 2 from (2, 0) to (0, 2). The pick (3, -3) lies at -45°, outside
  // that range: limited to the arc the answer is the start point, on the carrier it is (√2, -√2).
  const CArc2d arc({0, 0}, 2, 0, kPi / 2, 1);
  ExpectSamePoint(F::closestPointTo(&arc, {3, -3}, true), {2, 0});
  ExpectSamePoint(F::closestPointTo(&arc, {3, -3}, false), {std::sqrt(2.0), -std::sqrt(2.0)});
  // Null gives a NaN point here, while the tangent functions below give a zero vector on bad
  // input.
  EXPECT_TRUE(std::isnan(F::closestPointTo(nullptr, {0, 0}, true).x));
  ExpectSamePoint(F::curveTangentAtPoint(&arc, {0, 5}), {-1, 0});
  ExpectSamePoint(F::curveTangentAtPoint(&arc, {0, -5}), {1, 0});  // on the carrier beyond the range
  // A length of pi / 2 on radius 2 is an angle of pi / 4, where the tangent is (-√½, √½).
  ExpectSamePoint(F::curveTangentAtLength(&arc, kPi / 2), {-std::sqrt(0.5), std::sqrt(0.5)});
  ExpectSamePoint(F::curveTangentAtPoint(nullptr, {0, 5}), {0, 0});
  ExpectSamePoint(F::curveTangentAtLength(&arc, std::nan("")), {0, 0});
}

TEST(Curve2dFunc, BreakingKeepsTheInputAndOrdersThePiecesOppositely) {
  const CLine2d line({0, 0}, {10, 0});
  CCurve2d *first = nullptr, *second = nullptr;
  ASSERT_TRUE(F::doBreak(&line, {4, 0}, &first, &second));
  // Both pieces go into owning pointers at once, because first and second are passed again as
  // outputs below.
  const CRefPtr<CCurve2d> before = first, after = second;
  ExpectSamePoint(before->EndPoint(), {4, 0});
  ExpectSamePoint(after->StartPoint(), {4, 0});
  ExpectSamePoint(after->EndPoint(), {10, 0});
  // The zero tolerance demands that the input line is exactly unchanged.
  EXPECT_NEAR(line.Length(), 10, 0);
  EXPECT_FALSE(F::doBreak(&line, {4, 1}, &first, &second));  // off the curve
  EXPECT_FALSE(F::doBreak(&line, {0, 0}, &first, &second));  // at an end
  EXPECT_FALSE(F::doBreak(nullptr, {4, 0}, &first, &second));

  // tovaBreak takes the nearest point and gives the part after it first.
  ASSERT_TRUE(tovaBreak(&line, {4, 1}, &first, &second));
  // The order is the reverse of doBreak: the first output is now the piece from (4, 0) to (10, 0).
  // A caller that swaps one function for the other must swap the outputs too.
  const CRefPtr<CCurve2d> tail = first, head = second;
  ExpectSamePoint(tail->StartPoint(), {4, 0});
  ExpectSamePoint(tail->EndPoint(), {10, 0});
  ExpectSamePoint(head->EndPoint(), {4, 0});
  // Nothing to split beyond an end: false, both outputs null.
  EXPECT_FALSE(tovaBreak(&line, {-2, 0}, &first, &second));
  // The successful break above left both variables set, so these checks show that a failing
  // tovaBreak clears them.
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_FALSE(tovaBreak(&line, {std::nan(""), 0}, &first, &second));
  EXPECT_FALSE(tovaBreak(nullptr, {4, 0}, &first, &second));
}

TEST(Curve2dFunc, MergingJoinsPiecesOfOneCarrierInEitherOrder) {
  const CLine2d a({0, 0}, {1, 0}), b({1, 0}, {3, 0});
  // The second pair passes the later piece first; the merged length must still be 1 + 2 = 3.
  for (const auto& pair : {std::make_pair(&a, &b), std::make_pair(&b, &a)}) {
    const CRefPtr<CCurve2d> merged = F::mergeCurve2d(pair.first, pair.second);
    ASSERT_NE(merged, nullptr);
    EXPECT_NEAR(merged->Length(), 3, 1e-12);
  }
  const CArc2d arc({5, 5}, 1, 0, kPi, 1);
  EXPECT_EQ(F::mergeCurve2d(&a, &arc), nullptr);
  // With one side null the result is a new copy of the other curve, not the same object, so the
  // caller can own it without touching the input.
  const CRefPtr<CCurve2d> copy = F::mergeCurve2d(nullptr, &arc);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &arc);
  EXPECT_EQ(F::mergeCurve2d(nullptr, nullptr), nullptr);
}

TEST(Curve2dFunc, CollineationTable) {
  // Sameness concerns the carrier, so range and direction do not count: arc and circle match
  // although one covers a single radian and the other runs the opposite way. Splines are compared
  // by their poles, in either order.
  const CArc2d arc({1, 1}, 2, 0, 1, 1);
  const CArc2d circle({1, 1}, 2, 0, 2 * kPi, -1);
  const CArc2d otherRadius({1, 1}, 2.1, 0, 1, 1);
  const CEllipse2d wide({0, 0}, {1, 0}, 3, 1, 0, kPi);
  const CEllipse2d tall({0, 0}, {1, 0}, 1, 3, 0, kPi);
  // The axis points along y with half length 1, which leaves 3 along x, just as in wide.
  const CEllipse2d wideTurned({0, 0}, {0, 1}, 1, 3, 1, 2);  // the same ellipse described the other way
  const CLine2d l1({0, 0}, {1, 1}), l2({5, 5}, {3, 3}), shifted({0, 1}, {1, 2});
  const CNurbsCurve2d s1(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {1, 2}, {2, 0}});
  const CNurbsCurve2d s2(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{2, 0}, {1, 2}, {0, 0}});
  const CNurbsCurve2d s3(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{2, 0}, {1, 3}, {0, 0}});
  const struct {
    std::string name;
    const CCurve2d* a;
    const CCurve2d* b;
    bool same;
  } cases[] = {
      {"arc and its full circle", &arc, &circle, true},
      {"arcs of other radii", &arc, &otherRadius, false},
      {"ellipses with swapped axes", &wide, &tall, false},
      {"one ellipse described two ways", &wide, &wideTurned, true},
      {"one line, opposite directions", &l1, &l2, true},
      {"parallel lines apart", &l1, &shifted, false},
      {"splines with reversed poles", &s1, &s2, true},
      {"splines with other poles", &s1, &s3, false},
      {"a line and an arc", &l1, &arc, false},
      {"null", &l1, nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(F::isCollineation(c.a, c.b), c.same) << c.name;
}

TEST(ExtendCurve2d, ProlongsTheEndNearerThePick) {
  // In the calls below the fourth argument decides whether just the picked end may move (false) or
  // both ends may (true).
  const CLine2d target({5, -1}, {5, 1});
  int error = 0;
  {
    // Prolonging the start runs toward negative x, away from the target at x = 5, so the first
    // call fails and must leave the line as it was.
    CLine2d seg({0, 0}, {2, 0});
    // Picked near the far end: the meeting lies past the other end.
    EXPECT_FALSE(extendCurve2d(&seg, &target, {0.1, 0}, false, error));
    ExpectSamePoint(seg.EndPoint(), {2, 0});
    ASSERT_TRUE(extendCurve2d(&seg, &target, {1.9, 0}, false, error));
    ExpectSamePoint(seg.StartPoint(), {0, 0});
    ExpectSamePoint(seg.EndPoint(), {5, 0});
  }
  {
    // The pick is again near the start, but with both ends allowed the far end still reaches the
    // target.
    CLine2d seg({0, 0}, {2, 0});
    ASSERT_TRUE(extendCurve2d(&seg, &target, {0.1, 0}, true, error));
    ExpectSamePoint(seg.EndPoint(), {5, 0});
  }
  {
    // Meetings beyond both ends: both set the whole range.
    const CArc2d ring({3, 0}, 5, 0, 2 * kPi, 1);
    // The ring crosses the x axis at 3 - 5 = -2 and 3 + 5 = 8, one meeting beyond each end of the
    // segment.
    CLine2d seg({0, 0}, {6, 0});
    ASSERT_TRUE(extendCurve2d(&seg, &ring, {1, 0}, true, error));
    ExpectSamePoint(seg.StartPoint(), {-2, 0});
    ExpectSamePoint(seg.EndPoint(), {8, 0});
  }
  // The curves in this table are allocated here and are taken over by the owning pointers in the
  // loop.
  const struct {
    std::string name;
    CCurve2d* c;
    const CCurve2d* target;
    int error;
  } failures[] = {
      {"already crossing", new CLine2d({0, 0}, {6, 0}), &target, ExtendCurveAlreadyMeets},
      {"parallel", new CLine2d({0, 3}, {1, 3}), new CLine2d({0, 0}, {1, 0}), ExtendCurveNoMeeting},
      {"closed", new CArc2d({0, 0}, 1, 0, 2 * kPi, 1), &target, ExtendCurveClosed},
      {"null target", new CLine2d({0, 0}, {1, 0}), nullptr, ExtendCurveNullArgument},
  };
  for (const auto& f : failures) {
    const CRefPtr<CCurve2d> c = f.c;
    // The shared target lives on the stack and must not be given to an owning pointer, so it is
    // replaced by null. The heap line of the parallel case is the one that needs releasing.
    const CRefPtr<const CCurve2d> t = f.target == &target ? nullptr : f.target;
    const CInterval<double> range = c->GetRange();
    // Reset so that a code left by the previous case cannot satisfy the check.
    error = 0;
    EXPECT_FALSE(extendCurve2d(c, f.target, c->EndPoint(), true, error)) << f.name;
    EXPECT_EQ(error, f.error) << f.name;
    EXPECT_EQ(c->GetRange().lo, range.lo) << f.name;
    EXPECT_EQ(c->GetRange().hi, range.hi) << f.name;
  }
  EXPECT_FALSE(extendCurve2d(nullptr, &target, {0, 0}, true, error));
  EXPECT_EQ(error, ExtendCurveNullArgument);
}

TEST(ExtendCurve2d, ArcsFindMeetingsAFullTurnAway) {
  // The unit circle meets y = −0.5 at −30° and 210°: behind the start of
  // the quarter arc, and past its end.
  CArc2d arc({0, 0}, 1, 0, kPi / 2, 1);
  const CLine2d target({-5, -0.5}, {5, -0.5});
  double before = 0, after = 0;
  // A result of 3 goes with a meeting found on both sides. The two values are arc parameters, and
  // may lie outside the arc's own range of 0 to pi / 2.
  ASSERT_EQ(getExtentNearestT(&arc, &target, before, after), 3);
  EXPECT_NEAR(before, -kPi / 6, 1e-9);
  EXPECT_NEAR(after, 7 * kPi / 6, 1e-9);
  // Only behind the start: a line touching nothing past the end.
  const CLine2d right({0.5, -5}, {0.5, -0.1});
  int error = 0;
  // The pick is near the start, so the arc grows backward to -30° and its end stays at (0, 1).
  ASSERT_TRUE(extendCurve2d(&arc, &target, {1, 0.1}, false, error));
  ExpectSamePoint(arc.StartPoint(), {std::cos(-kPi / 6), -0.5});
  ExpectSamePoint(arc.EndPoint(), {0, 1});
  EXPECT_EQ(getExtentNearestT(nullptr, &right, before, after), 0);
}

TEST(ExtendPolyCurve2d, CodesAndTheOtherEnd) {
  const CLine2d target({5, -1}, {5, 1});
  int error = -1;
  {
    // The start cannot reach the target; the end can.
    const CRefPtr<CCoedgeList> chain = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {2, 0}, {4, 1}});
    // Taken before the call, so that a changed stamp shows the chain was marked as modified.
    const std::uint64_t stamp = chain->Stamp();
    // The pick chooses the start, which leads away from the target, so the other end is tried. The
    // last segment has slope 1/2 and gets from (4, 1) to (5, 1.5). That is above the target's top
    // end at y = 1, so the target counts as its whole line.
    ASSERT_TRUE(extendPolyCurve2d(chain, &target, {0.1, 0.1}, error));
    EXPECT_EQ(error, ExtendChainOk);
    ExpectSamePoint(chain->EndPoint(), {5, 1.5});
    ExpectSamePoint(chain->StartPoint(), {0, 0});
    EXPECT_NE(chain->Stamp(), stamp);
  }
  {
    // Already crossing the target at both ends' curve: no error, no change.
    const CRefPtr<CCoedgeList> chain = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {6, 0}});
    // False together with ExtendChainOk means there was nothing to extend. Callers must read both
    // the result and the code.
    EXPECT_FALSE(extendPolyCurve2d(chain, &target, {0, 0}, error));
    EXPECT_EQ(error, ExtendChainOk);
  }
  const CRefPtr<CCoedgeList> closed = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {1, 0}, {1, 1}}, true);
  const CRefPtr<CCoedgeList> broken = new CCoedgeList;
  // The two lines leave a gap from x = 1 to x = 2, which makes the chain not connected.
  broken->AddCurve(new CLine2d({0, 0}, {1, 0}));
  broken->AddCurve(new CLine2d({2, 0}, {3, 0}));
  const CRefPtr<CCoedgeList> empty = new CCoedgeList;
  // The first and last segments are both vertical like the target, so neither end can meet it; the
  // sloping middle segment does not matter.
  const CRefPtr<CCoedgeList> parallel = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {0, 2}, {1, 3}, {1, 5}});
  const struct {
    std::string name;
    CCoedgeList* chain;
    CVec2d pick;
    int error;
  } cases[] = {
      {"closed", closed, {0, 0}, ExtendChainClosed},
      {"not connected", broken, {0, 0}, ExtendChainNotConnected},
      {"empty", empty, {0, 0}, ExtendChainNoNearestCurve},
      {"NaN pick", parallel, {std::nan(""), 0}, ExtendChainNoNearestCurve},
      {"neither end reaches", parallel, {0, 0}, ExtendChainNoEnd},
      {"null", nullptr, {0, 0}, ExtendChainNullArgument},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(extendPolyCurve2d(c.chain, &target, c.pick, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(ExtendPolyCurve2d, NearerEndMeasuredAlongTheChain) {
  // The chain is 20 long with its middle at the corner (10, 0). The point (2, 1) falls 2 along it
  // and (9, 8) falls 18 along it. The return value reports success, and the answer comes back in
  // nearStart.
  const CRefPtr<CCoedgeList> chain = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 10}});
  bool nearStart = false;
  ASSERT_TRUE(IsPointNearestPolyCruveStartPos(chain, {2, 1}, nearStart));
  EXPECT_TRUE(nearStart);
  ASSERT_TRUE(IsPointNearestPolyCruveStartPos(chain, {9, 8}, nearStart));
  EXPECT_FALSE(nearStart);
  // Beyond the end, on the last curve's carrier.
  ASSERT_TRUE(IsPointNearestPolyCruveStartPos(chain, {10, 12}, nearStart));
  EXPECT_FALSE(nearStart);
  // Nine tenths along the first of two equal curves is still nearer the start.
  ASSERT_TRUE(IsPointNearestPolyCruveStartPos(chain, {9, -1}, nearStart));
  EXPECT_TRUE(nearStart);
  EXPECT_FALSE(IsPointNearestPolyCruveStartPos(nullptr, {0, 0}, nearStart));
}

}  // namespace
