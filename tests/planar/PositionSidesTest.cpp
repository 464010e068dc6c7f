/*
 * Checks the geometric predicates of TovaPositionFunc2d that answer without a region: the side of
 * a segment or arc, box overlap, vertex hits, parallel and perpendicular tests, and sense of
 * travel. Most of the checks sit at the exact edge of a tolerance, because whether the limit
 * itself belongs to the band is part of the contract. Several predicates share one name across
 * overloads with different argument kinds, and the overloads do not always mean the same thing, so
 * each is checked on its own. Null and NaN inputs are expected to give a fixed neutral answer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kora/core/RefPtr.h"
#include "kora/curves/Ellipse2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "tova/PositionFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CBox2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::PolygonOf;
using kora::testing::Rectangle;
using F = TovaPositionFunc2d;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PointSegSide, LeftRightAndTheToleranceBand) {
  const CVec2d s(0, 0), e(10, 0);
  const double tol = 0.1;
  const struct { CVec2d p; int side; } cases[] = {
      {{5, 0.5}, 1},   {{5, -0.5}, 2},
      {{5, -0.1}, 2},  // exactly tol to the right
      {{5, 0.1}, 0},   // exactly tol to the left
      {{5, 0.05}, 0},  {{-20, 0}, 0},  // on the carrier beyond the start
      {{5, kNaN}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(F::pointSegSide(c.p, s, e, tol), c.side);
    // The overload that takes a curve must agree with the one that takes two points in every case,
    // including both limits and NaN.
    const CLine2d line(s, e);
    EXPECT_EQ(F::pointSegSide(c.p, &line, tol), c.side);
  }
  // The point is 3 away from the line, but a segment of length 0.05 is too short at tolerance 0.1
  // to have a direction. The next check shows that a zero-length segment is refused even at
  // tolerance 0.
  EXPECT_EQ(F::pointSegSide(CVec2d(5, 3), s, CVec2d(0.05, 0), tol), 0);  // not longer than tol
  EXPECT_EQ(F::pointSegSide(CVec2d(5, 3), s, s, 0), 0);
}

TEST(PointSegSide, ArcsByTheirSense) {
  const CArc2d ccw(CVec2d(0, 0), CVec2d(2, 0), CVec2d(0, 2), 1);
  const CArc2d cw(CVec2d(0, 0), CVec2d(0, 2), CVec2d(2, 0), -1);
  // Left of a counter-clockwise arc is the inside of its circle, and reversing the sense swaps 1
  // and 2. The point (2.05, 0) is 0.05 from the circle of radius 2, within the tolerance of 0.1.
  const struct { CVec2d p; int ccwSide, cwSide; } cases[] = {
      {{0.5, 0.5}, 1, 2},      // inside the circle
      {{3, 3}, 2, 1},          // outside
      {{-2, 0}, 0, 0},         // on the circle, off the arc: the circle decides
      {{2.05, 0}, 0, 0},       // within tol
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(F::pointSegSide(c.p, &ccw, 0.1), c.ccwSide);
    EXPECT_EQ(F::pointSegSide(c.p, &cw, 0.1), c.cwSide);
  }
  const kora::CEllipse2d ellipse(CVec2d(0, 0), CVec2d(1, 0), 2, 1, 0, 1);
  // A curve that is neither line nor arc gives −1, as a null does, which keeps "cannot tell" apart
  // from the 0 of the tolerance band.
  EXPECT_EQ(F::pointSegSide(CVec2d(0, 0), &ellipse, 0.1), -1);
  EXPECT_EQ(F::pointSegSide(CVec2d(0, 0), static_cast<const CCurve2d*>(nullptr), 0.1), -1);
}

TEST(BoxTests, InclusiveEdgesWidenedByTheTolerance) {
  const CBox2d box(0, 0, 10, 5);
  EXPECT_TRUE(F::isPointInBox(CVec2d(10, 5), box, 0));
  EXPECT_TRUE(F::isPointInBox(CVec2d(10.1, -0.1), box, 0.1));
  EXPECT_FALSE(F::isPointInBox(CVec2d(10.2, 2), box, 0.1));
  // A NaN coordinate must not count as inside, even though the other coordinate is well within the
  // box.
  EXPECT_FALSE(F::isPointInBox(CVec2d(kNaN, 2), box, 0.1));

  EXPECT_TRUE(F::isBoxIntersectant(box, CBox2d(10, 0, 20, 5), 0));  // sharing an edge
  EXPECT_TRUE(F::isBoxIntersectant(box, CBox2d(10, 5, 20, 9), 0));  // sharing a corner
  EXPECT_TRUE(F::isBoxIntersectant(box, CBox2d(10.5, 0, 20, 5), 0.5));
  // The tolerance is applied once to the gap and not to each box: widening both by 0.4 would cover
  // the gap of 0.5 and wrongly report an overlap.
  EXPECT_FALSE(F::isBoxIntersectant(box, CBox2d(10.5, 0, 20, 5), 0.4));
  // The boxes overlap in x but are 1 apart in y, so overlap in one direction alone is not enough.
  EXPECT_FALSE(F::isBoxIntersectant(box, CBox2d(0, 6, 10, 9), 0));
  EXPECT_TRUE(F::isBoxIntersectant(box, CBox2d(2, 1, 3, 2), 0));  // one inside the other
}

TEST(IsVertex, EndPointsOfCurvesAndPolygons) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  // The limit is inclusive: the point is exactly 0.1 from the start point.
  EXPECT_TRUE(F::isVertex(CVec2d(0, 0.1), &line, 0.1));
  EXPECT_TRUE(F::isVertex(CVec2d(10, 0), &line, 0));
  EXPECT_FALSE(F::isVertex(CVec2d(5, 0), &line, 0.1));
  EXPECT_FALSE(F::isVertex(CVec2d(0, 0), static_cast<const CCurve2d*>(nullptr), 1));

  const CRefPtr<CPolygon> room(PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(4, 4, 6, 6, false)}));
  EXPECT_TRUE(F::isVertex(CVec2d(6, 4), room, 1e-9));  // a corner of the hole
  // The point lies on an edge of the hole, between two corners, so being on the boundary does not
  // make it a vertex.
  EXPECT_FALSE(F::isVertex(CVec2d(5, 4), room, 1e-9));
  EXPECT_FALSE(F::isVertex(CVec2d(0, 0), static_cast<const CPolygon*>(nullptr), 1));
}

TEST(IsParallel, DirectionsLinesAndArcs) {
  EXPECT_TRUE(F::isParallel(CVec2d(1, 0), CVec2d(1, 1e-7), 1e-6));
  EXPECT_FALSE(F::isParallel(CVec2d(1, 0), CVec2d(-1, 0), 1e-6));  // opposite: not the same direction

  const CLine2d east(CVec2d(0, 0), CVec2d(10, 0));
  const CLine2d west(CVec2d(0, 5), CVec2d(-10, 5));
  const CLine2d slanted(CVec2d(0, 0), CVec2d(10, 1));
  // Lines running in opposite directions are parallel, unlike the opposite vectors above, so the
  // curve overload cannot be replaced by a plain comparison of directions.
  EXPECT_TRUE(F::isParallel(&east, &west, 1e-6, 0.01));
  EXPECT_FALSE(F::isParallel(&east, &slanted, 1e-6, 0.01));

  // Centres 0.09 and 0.11 apart; radii 10 and 20.
  const CArc2d a(CVec2d(0, 0), 10, 0, 1);
  const CArc2d near(CVec2d(0.09, 0), 20, 0, 1);
  const CArc2d far(CVec2d(0.11, 0), 20, 0, 1);
  const CArc2d justIn(CVec2d(0.049, 0), 20, 0, 1);
  const CArc2d justOut(CVec2d(0.051, 0), 20, 0, 1);
  EXPECT_TRUE(F::isParallel(&a, &near, 1e-6, 0.01));  // 1% of the smaller radius: 0.1
  EXPECT_FALSE(F::isParallel(&a, &far, 1e-6, 0.01));
  EXPECT_TRUE(F::isParallel(&a, &justIn, 1e-6, 0.05));  // absolute from 0.05 on
  // Were 0.05 still taken as a share of the smaller radius, the limit would be 0.5 and centres
  // 0.051 apart would pass. The last argument therefore changes meaning at 0.05.
  EXPECT_FALSE(F::isParallel(&a, &justOut, 1e-6, 0.05));

  // A line and an arc are never parallel here, not even at the very wide tolerances of 1.
  EXPECT_FALSE(F::isParallel(&east, &a, 1, 1));
  EXPECT_FALSE(F::isParallel(&east, nullptr, 1, 1));
  // The free function is the same test.
  EXPECT_TRUE(isParallel(&a, &near, 1e-6, 0.01));
  EXPECT_FALSE(isParallel(&a, &far, 1e-6, 0.01));
}

TEST(IsApeak, RightAnglesAndCollinearPoints) {
  EXPECT_TRUE(F::isApeak(CVec2d(0, 0), 3, CVec2d(5, 0), 4, 1e-9));  // 3² + 4² = 5²
  EXPECT_FALSE(F::isApeak(CVec2d(0, 0), 3, CVec2d(5.1, 0), 4, 1e-9));

  // Four points give two vectors, here (2, 0) and (0, 4), whose dot product is 0. The pair below
  // gives (2, 0) and (4, 1), with a dot product of 8.
  EXPECT_TRUE(F::isApeak(CVec2d(0, 0), CVec2d(2, 0), CVec2d(5, 5), CVec2d(5, 9)));
  EXPECT_FALSE(F::isApeak(CVec2d(0, 0), CVec2d(2, 0), CVec2d(5, 5), CVec2d(9, 6)));
  EXPECT_TRUE(F::isApeak(CVec2d(1, 1), CVec2d(1, 1), CVec2d(5, 5), CVec2d(9, 6)));  // a zero vector

  // With three points the question is a different one: the overload accepts points on one line and
  // rejects a right angle. From the first point the vectors are (−2, −2) and (3, 3), whose cross
  // product is 0.
  EXPECT_TRUE(F::isApeak(CVec2d(2, 2), CVec2d(0, 0), CVec2d(5, 5)));    // collinear
  EXPECT_FALSE(F::isApeak(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1)));   // right angle at a
  EXPECT_TRUE(F::isApeak(CVec2d(0, 0), CVec2d(0, 0), CVec2d(0, 1)));    // a coincident pair

  const CLine2d east(CVec2d(0, 0), CVec2d(10, 0));
  const CLine2d north(CVec2d(3, -1), CVec2d(3, 7));
  const CArc2d arc(CVec2d(20, 0), CVec2d(22, 0), CVec2d(20, 2), 1);
  const CArc2d offAxis(CVec2d(20, 3), CVec2d(22, 3), CVec2d(20, 5), 1);
  const CLine2d fromCentre(CVec2d(0, 0), CVec2d(0, 4));
  const CArc2d centred(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1), 1);
  EXPECT_TRUE(F::isApeak(&east, &north, 1e-6));
  EXPECT_FALSE(F::isApeak(&east, &east, 1e-6));
  // The line ends at x = 10 and the centre is at (20, 0), so it is the line's extension that
  // counts. A line through the centre meets the circle at a right angle.
  EXPECT_TRUE(F::isApeak(&east, &arc, 1e-6));        // the line points through the centre
  EXPECT_FALSE(F::isApeak(&east, &offAxis, 1e-6));
  EXPECT_TRUE(F::isApeak(&fromCentre, &centred, 1e-6));  // starts at the centre
  // The arguments are not interchangeable: the line has to come first.
  EXPECT_FALSE(F::isApeak(&arc, &east, 1e-6));       // arc first
  EXPECT_FALSE(F::isApeak(&east, static_cast<const CCurve2d*>(nullptr), 1e-6));
}

TEST(IsSameDirection, SenseOfTravel) {
  const CLine2d east(CVec2d(0, 0), CVec2d(10, 0));
  const CLine2d eastUp(CVec2d(0, 0), CVec2d(10, 9));
  const CLine2d north(CVec2d(0, 0), CVec2d(0, 10));
  const CLine2d west(CVec2d(0, 0), CVec2d(-10, 0));
  const CArc2d ccw(CVec2d(0, 0), CVec2d(1, 0), CVec2d(0, 1), 1);
  const CArc2d ccw2(CVec2d(5, 5), CVec2d(7, 5), CVec2d(3, 5), 1);
  const CArc2d cw(CVec2d(0, 0), CVec2d(0, 1), CVec2d(1, 0), -1);
  // Two lines agree when they are less than a right angle apart: the dot product is 100 here, 0
  // for north and −100 for west.
  EXPECT_TRUE(F::isSameDirection(&east, &eastUp));
  EXPECT_FALSE(F::isSameDirection(&east, &north));
  EXPECT_FALSE(F::isSameDirection(&east, &west));
  EXPECT_FALSE(F::isSameDirection(&east, &ccw));
  EXPECT_FALSE(F::isSameDirection(&ccw, &east));
  // For arcs the turning sense decides; these two differ in centre, radius and sweep.
  EXPECT_TRUE(F::isSameDirection(&ccw, &ccw2));
  EXPECT_FALSE(F::isSameDirection(&ccw, &cw));
  EXPECT_FALSE(F::isSameDirection(nullptr, &east));
}

}  // namespace
