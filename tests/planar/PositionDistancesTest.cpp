/*
 * Checks the distance, nearest-point and tangent queries on shapes whose answers can be worked out
 * by hand. Polygon queries use a square room with a square hole, so a nearest search that skipped
 * holes would show. Curve queries take a flag that chooses between the bounded curve and its
 * carrier, the endless line or full circle it lies on. Missing input yields NaN for distances and
 * (0, 0) for the closest point of a polygon.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/core/RefPtr.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/values/Pi.h"
#include "kernel/topology/TopologyFixtures.h"
#include "tova/PositionFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CBox2d;
using kora::CLine2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::PolygonOf;
using kora::testing::PolylineLoop;
using kora::testing::Rectangle;
using F = TovaPositionFunc2d;

using kora::kPi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 10 × 10 room with a 2 × 2 pillar hole in the middle.
CPolygon* RoomWithPillar() { return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(4, 4, 6, 6, false)}); }

TEST(ClosestPointToPolygon, NearestOverOuterLoopAndHoles) {
  const CRefPtr<CPolygon> room(RoomWithPillar());
  const struct { CVec2d p, nearest; } cases[] = {
      {{5, 6.5}, {5, 6}},  // the hole's edge is nearer than the outer loop
      {{5, 9}, {5, 10}},
      {{-3, 5}, {0, 5}},   // from outside
      {{5, 3.8}, {5, 4}},
  };
  // (5, 6.5) lies 0.5 above the hole's top edge and 3.5 below the outer loop, so a search of the
  // outer loop alone would return (5, 10).
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    const CVec2d q = F::closestPointTo(c.p, room);
    EXPECT_NEAR(q.x, c.nearest.x, 1e-12);
    EXPECT_NEAR(q.y, c.nearest.y, 1e-12);
  }
  // Four edges at the same distance: the first curve of the first loop wins.
  const CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CVec2d centre = F::closestPointTo(CVec2d(5, 5), square);
  EXPECT_EQ(centre, CVec2d(5, 0));

  const CRefPtr<CPolygon> empty(PolygonOf({new CLoop}));
  EXPECT_EQ(F::closestPointTo(CVec2d(3, 3), empty), CVec2d(0, 0));
  EXPECT_EQ(F::closestPointTo(CVec2d(3, 3), static_cast<const CPolygon*>(nullptr)), CVec2d(0, 0));
}

TEST(ClosestPointToBox, ClampsOutsidePointsAndLeavesInsideOnesAlone) {
  const CBox2d box(0, 0, 10, 5);
  const CVec2d untouched(-99, -99);
  const struct { CVec2d p; bool moved; CVec2d out; } cases[] = {
      {{3, 2}, false, untouched},
      {{10 + 5e-7, 2}, false, untouched},  // on the boundary within the tolerance
      {{12, 2}, true, {10, 2}},
      {{-1, -1}, true, {0, 0}},            // past a corner
      {{4, 8}, true, {4, 5}},
      {{kNaN, 1}, false, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    CVec2d out = untouched;
    // The result tells whether the point had to be moved, not whether the input was good: an
    // inside point and a NaN point both give false and leave the output unwritten.
    EXPECT_EQ(F::closestPointTo(out, c.p, box), c.moved);
    EXPECT_EQ(out, c.out);
  }
  CVec2d out = untouched;
  EXPECT_FALSE(F::closestPointTo(out, CVec2d(1, 1), CBox2d()));  // empty box: nothing to clamp to
  EXPECT_EQ(out, untouched);
}

TEST(DistanceToCurve, BoundedCurveOrItsCarrier) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  EXPECT_DOUBLE_EQ(F::distanceToCurve(CVec2d(-3, 4), &line, true), 5);
  EXPECT_DOUBLE_EQ(F::distanceToCurve(CVec2d(-3, 4), &line, false), 4);
  EXPECT_DOUBLE_EQ(F::distanceToLine(CVec2d(-3, 4), CVec2d(0, 0), CVec2d(10, 0), true), 5);
  EXPECT_DOUBLE_EQ(F::distanceToLine(CVec2d(-3, 4), CVec2d(0, 0), CVec2d(10, 0), false), 4);
  const CArc2d quarter(CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), 1);
  // On the full circle of radius 2 the nearest point is (0, -2), 3 away. The quarter does not
  // reach it, so its end (2, 0) counts and gives hypot(2, 5).
  EXPECT_NEAR(F::distanceToCurve(CVec2d(0, -5), &quarter, false), 3, 1e-12);
  EXPECT_NEAR(F::distanceToCurve(CVec2d(0, -5), &quarter, true), std::hypot(2, 5), 1e-12);
  EXPECT_TRUE(std::isnan(F::distanceToCurve(CVec2d(1, 1), nullptr, true)));
  const CVec2d foot = F::closestPointTo(CVec2d(-3, 4), CVec2d(0, 0), CVec2d(10, 0), false);
  EXPECT_EQ(foot, CVec2d(-3, 0));
  // A line through one point is that point, bounded or not.
  EXPECT_DOUBLE_EQ(F::distanceToLine(CVec2d(3, 4), CVec2d(1, 1), CVec2d(1, 1), false), std::hypot(2, 3));
  EXPECT_EQ(F::closestPointTo(CVec2d(3, 4), CVec2d(1, 1), CVec2d(1, 1), false), CVec2d(1, 1));
}

// The result is the size of the vector from q to p projected on the direction of the angle, |3 cos
// a + 4 sin a|. At kPi the projection is -3 and the result 3, so the sign is dropped; at atan2(4,
// 3) the direction points at p and gives the full 5.
TEST(DistanceToPoint, MeasuredAlongTheAngle) {
  const CVec2d p(3, 4), q(0, 0);
  EXPECT_NEAR(F::distanceToPoint(p, q, 0), 3, 1e-12);
  EXPECT_NEAR(F::distanceToPoint(p, q, kPi / 2), 4, 1e-12);
  EXPECT_NEAR(F::distanceToPoint(p, q, kPi), 3, 1e-12);
  EXPECT_NEAR(F::distanceToPoint(p, q, std::atan2(4, 3)), 5, 1e-12);
}

TEST(SignedDistanceToCurve, NegativeOnTheLeft) {
  const CLine2d eastward(CVec2d(0, 0), CVec2d(10, 0));
  EXPECT_DOUBLE_EQ(F::signedDistanceToCurve(CVec2d(5, 2), &eastward, true), -2);
  EXPECT_DOUBLE_EQ(F::signedDistanceToCurve(CVec2d(5, -2), &eastward, true), 2);
  // A point 5e-7 to the left is within the tolerance, where the sign is positive, so a tiny
  // positive result does not prove that the point is on the right.
  EXPECT_GT(F::signedDistanceToCurve(CVec2d(5, 5e-7), &eastward, true), 0);  // within the band: right
  const CArc2d ccw(CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), 1);
  const CArc2d cw(CVec2d(0, 0), CVec2d(0, 2), CVec2d(2, 0), -1);
  // (1, 1) is sqrt(2) from the centre, inside the radius of 2. A counter-clockwise arc has its
  // centre on the left, hence the minus; the clockwise arc flips the sign and keeps the size.
  EXPECT_NEAR(F::signedDistanceToCurve(CVec2d(1, 1), &ccw, true), -(2 - std::sqrt(2.0)), 1e-12);
  EXPECT_NEAR(F::signedDistanceToCurve(CVec2d(1, 1), &cw, true), 2 - std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(std::isnan(F::signedDistanceToCurve(CVec2d(1, 1), nullptr, true)));
}

TEST(MinDistance, SmallestOverAllLoopsStoppingOnTheBoundary) {
  const CRefPtr<CPolygon> room(RoomWithPillar());
  EXPECT_NEAR(F::minDistance(CVec2d(5, 6.5), room), 0.5, 1e-12);
  EXPECT_NEAR(F::minDistance(CVec2d(-2, 5), room), 2, 1e-12);
  // A bound instead of 0, because the search may stop at a curve closer than g_DistEpsilon and
  // return that distance.
  EXPECT_LT(F::minDistance(CVec2d(7, 10), room), kora::g_DistEpsilon);
  EXPECT_LT(F::minDistance(CVec2d(5, 4 + 1e-7), room), kora::g_DistEpsilon);
  EXPECT_TRUE(std::isnan(F::minDistance(CVec2d(1, 1), nullptr)));
  const CRefPtr<CPolygon> empty(PolygonOf({new CLoop}));
  EXPECT_TRUE(std::isnan(F::minDistance(CVec2d(1, 1), empty)));
}

TEST(MaxDistance, FarthestPointOfTheFirstLoop) {
  const CRefPtr<CPolygon> room(RoomWithPillar());
  EXPECT_NEAR(F::maxDistance(CVec2d(5, 5), room), std::sqrt(50.0), 1e-12);
  EXPECT_NEAR(F::maxDistance(CVec2d(1, 1), room), std::sqrt(162.0), 1e-12);

  // An open first loop counts its last end point.
  const CRefPtr<CPolygon> open(PolygonOf({new CLoop(std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 10}})}));
  // (10, 10) is the start of no curve in the open loop, so a scan of start points alone would stop
  // at (10, 0) and give 10.
  EXPECT_NEAR(F::maxDistance(CVec2d(0, 0), open), std::sqrt(200.0), 1e-12);

  // A half disc: the far point of the arc lies inside it, the corners are nearer.
  CLoop* halfDisc = new CLoop;
  halfDisc->AddCurve(new CLine2d(CVec2d(-1, 0), CVec2d(1, 0)));
  halfDisc->AddCurve(new CArc2d(CVec2d(0, 0), CVec2d(1, 0), CVec2d(-1, 0), 1));
  const CRefPtr<CPolygon> half(PolygonOf({halfDisc}));
  // The arc's farthest point from (0, -0.5) is its top (0, 1), 1.5 away, against sqrt(1.25) for
  // the corners. From (0, 0.5) it would be (0, -1), which the half circle lacks, so the corners
  // win.
  EXPECT_NEAR(F::maxDistance(CVec2d(0, -0.5), half), 1.5, 1e-12);
  EXPECT_NEAR(F::maxDistance(CVec2d(0, 0.5), half), std::sqrt(1.25), 1e-12);  // far point off the arc
  EXPECT_NEAR(F::maxDistance(CVec2d(0, 0), half), 1, 1e-12);                  // at the centre

  // A whole ellipse starting at the end of its minor axis is farthest from
  // its centre at the ends of the major axis, inside its range.
  CLoop* oval = new CLoop;
  // The range starts and ends at (0, 1), so its end points alone would give 1; the expected 4 has
  // to be found at (-4, 0) or (4, 0).
  oval->AddCurve(new kora::CEllipse2d(CVec2d(0, 0), CVec2d(1, 0), 4, 1, kPi / 2, kPi / 2 + 2 * kPi));
  const CRefPtr<CPolygon> ovalRoom(PolygonOf({oval}));
  EXPECT_NEAR(F::maxDistance(CVec2d(0, 0), ovalRoom), 4, 1e-9);

  EXPECT_TRUE(std::isnan(F::maxDistance(CVec2d(1, 1), nullptr)));
}

TEST(TangentPoint, PointsWhoseTangentPassesThroughP) {
  const CArc2d circle(CVec2d(0, 0), 1, 0, 2 * kPi);
  const CVec2d p(3, 0);
  std::vector<CVec2d> out;
  ASSERT_TRUE(F::tangentPoint(&circle, p, out));
  ASSERT_EQ(out.size(), 2u);
  // The points of contact are (1/3, ±sqrt(8)/3). With the centre at the origin q is itself the
  // radius, and q · (q - p) is 1 - 3 · 1/3 = 0.
  for (const CVec2d& q : out) EXPECT_NEAR(q.Dot(q - p), 0, 1e-9);  // radius ⟂ tangent
  std::vector<CVec2d> none;
  EXPECT_FALSE(F::tangentPoint(nullptr, p, none));
  EXPECT_FALSE(F::tangentPoint(&circle, CVec2d(0.5, 0), none));  // inside the circle
  EXPECT_TRUE(none.empty());
}

}  // namespace
