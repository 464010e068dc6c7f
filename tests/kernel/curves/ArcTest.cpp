/*
 * Checks the geometry of CArc2d and CLine2d: what the constructors make of their input, nearest
 * parameters, extension, transforms and offsets. The arc constructors run through a table whose
 * rows ExpectArc compares with a known centre, radius, sense, sweep and two points. Parameters on
 * both kinds of curve measure length, so on an arc they equal radius times angle. Refused changes
 * return false, and for arcs the tests also check that the curve has stayed as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CurveFixtures.h"
#include "support/ExpectPoint.h"
#include "kora/values/Matrix4.h"

using namespace kora;
using namespace kora::testing;

namespace {

struct ArcExpectation {
  const char* name;
  CArc2d arc;
  CVec2d centre;
  double radius;
  int sign;
  double sweep;
  CVec2d start, mid;
};

void ExpectArc(const ArcExpectation& e) {
  SCOPED_TRACE(e.name);
  // A failed assertion leaves this function only, so the remaining rows of the table still run.
  ASSERT_TRUE(e.arc.IsValid());
  ExpectSamePoint(e.arc.Center(), e.centre);
  EXPECT_NEAR(e.arc.Radius(), e.radius, 1e-12);
  EXPECT_EQ(e.arc.ClockSign(), e.sign);
  EXPECT_NEAR(e.arc.SweepAngle(), e.sweep, 1e-12);
  ExpectSamePoint(e.arc.StartPoint(), e.start);
  // The middle of the range checks that evaluation follows the sense and sweep tested above.
  ExpectSamePoint(e.arc.GetPoint(e.arc.GetRange().Middle()), e.mid);
}

// The sweep is above 0 and at most a full turn. Equal angles therefore mean a whole circle, 3 * pi
// is cut to 2 * pi, and an end within 1e-9 of the start, on either side, gives a full turn too.
// With centre, start and end, the radius comes from the start alone: an end at (3, 0) gives only a
// direction, and the radius stays 1.
TEST(Arc2d, ConstructorsTable) {
  const double h = std::sqrt(0.5);
  // A radius of 1 through (1, 0) and (0, 1) leaves two centres, (0, 0) and (1, 1). The
  // counter-clockwise minor and clockwise major arcs use the first, the other two the second.
  // Where the radius is below half the chord, as 0.2 against 1, it is raised to that half and the
  // arc becomes a half circle.
  const ArcExpectation cases[] = {
      // Start, end, radius and type, from (1, 0) to (0, 1).
      {"ccw minor", CArc2d({1, 0}, {0, 1}, 1.0, CArc2d::ArcCCW), {0, 0}, 1, 1, kPi / 2, {1, 0}, {h, h}},
      {"cw minor", CArc2d({1, 0}, {0, 1}, 1.0, CArc2d::ArcCW), {1, 1}, 1, -1, kPi / 2, {1, 0}, {1 - h, 1 - h}},
      {"ccw major", CArc2d({1, 0}, {0, 1}, 1.0, CArc2d::MajorArcCCW), {1, 1}, 1, 1, 1.5 * kPi, {1, 0}, {1 + h, 1 + h}},
      {"cw major", CArc2d({1, 0}, {0, 1}, 1.0, CArc2d::MajorArcCW), {0, 0}, 1, -1, 1.5 * kPi, {1, 0}, {-h, -h}},
      {"radius below half chord", CArc2d({-1, 0}, {1, 0}, 0.2, CArc2d::ArcCW), {0, 0}, 1, -1, kPi, {-1, 0}, {0, 1}},
      // Centre, radius and angles: the span is taken in the turning direction.
      {"ccw from pi to 0", CArc2d({0, 0}, 1.0, kPi, 0.0, 1), {0, 0}, 1, 1, kPi, {-1, 0}, {0, -1}},
      {"cw from 0 to pi", CArc2d({0, 0}, 1.0, 0.0, kPi, -1), {0, 0}, 1, -1, kPi, {1, 0}, {0, -1}},
      {"equal angles", CArc2d({0, 0}, 2.0, 1.0, 1.0, 1), {0, 0}, 2, 1, 2 * kPi, {2 * std::cos(1.0), 2 * std::sin(1.0)},
       {-2 * std::cos(1.0), -2 * std::sin(1.0)}},
      {"span above a turn", CArc2d({0, 0}, 1.0, 0.0, 3 * kPi, 1), {0, 0}, 1, 1, 2 * kPi, {1, 0}, {-1, 0}},
      {"any sense but -1 is +1", CArc2d({0, 0}, 1.0, 0.0, kPi / 2, 7), {0, 0}, 1, 1, kPi / 2, {1, 0}, {h, h}},
      // Centre, start, end and sense.
      {"cw quarter", CArc2d({0, 0}, {0, 2}, {2, 0}, -1), {0, 0}, 2, -1, kPi / 2, {0, 2}, {2 * h, 2 * h}},
      {"end at the start angle", CArc2d({0, 0}, {1, 0}, {3, 0}, 1), {0, 0}, 1, 1, 2 * kPi, {1, 0}, {-1, 0}},
      {"end just past the start", CArc2d({0, 0}, {1, 0}, {1, 1e-9}, 1), {0, 0}, 1, 1, 2 * kPi, {1, 0}, {-1, 0}},
      {"end just before the start", CArc2d({0, 0}, {1, 0}, {1, -1e-9}, 1), {0, 0}, 1, 1, 2 * kPi, {1, 0}, {-1, 0}},
      // Three points.
      {"three points ccw", CArc2d(CVec2d(1, 0), CVec2d(0, 1), CVec2d(-1, 0)), {0, 0}, 1, 1, kPi, {1, 0}, {0, 1}},
      {"three points cw", CArc2d(CVec2d(-1, 0), CVec2d(0, 1), CVec2d(1, 0)), {0, 0}, 1, -1, kPi, {-1, 0}, {0, 1}},
      {"three points major", CArc2d(CVec2d(1, 0), CVec2d(0, -1), CVec2d(0, 1)), {0, 0}, 1, -1, 1.5 * kPi, {1, 0},
       {-h, -h}},
  };
  for (const auto& c : cases) ExpectArc(c);
}

TEST(Arc2d, NearestParameterOnTheFullCircleNearestTheRange) {
  // Radius 2 and a quarter turn give the range [0, pi]; the whole circle is 4 * pi long.
  const CArc2d arc({0, 0}, 2.0, 0.0, kPi / 2, 1);
  // Just before the start and just after the end: parameters just outside the range.
  EXPECT_NEAR(arc.GetNearestT({std::cos(-0.1), std::sin(-0.1)}), -0.2, 1e-12);
  // Angle 1.7 times radius 2 is 3.4, just past the end at pi; the result is not clamped to the
  // range.
  EXPECT_NEAR(arc.GetNearestT({std::cos(1.7), std::sin(1.7)}), 3.4, 1e-12);
  // Opposite the middle: equally far from both ends, either representative.
  const double t = arc.GetNearestT({-1, -1});
  // The point lies at angle 1.25 * pi, hence parameter 2.5 * pi, or -1.5 * pi one circle earlier.
  // Both are 1.5 * pi outside the range, so rounding may pick either.
  EXPECT_TRUE(std::fabs(t - 2.5 * kPi) < 1e-9 || std::fabs(t + 1.5 * kPi) < 1e-9) << t;
  // The centre is nearest to every point: the start is as good as any.
  EXPECT_EQ(arc.GetNearestT({0, 0}), arc.StartT());
  // ... so it has no single foot; off the centre the foot lies on the carrier.
  CVec2d foot(9, 9);
  // A point 1e-7 from the centre counts as the centre under this tolerance, and foot must keep its
  // old value.
  EXPECT_FALSE(arc.GetPerpPt({0, 1e-7}, foot, g_DistEpsilon));
  EXPECT_EQ(foot, CVec2d(9, 9));
  ASSERT_TRUE(arc.GetPerpPt({-1, 0}, foot, g_DistEpsilon));
  EXPECT_NEAR(foot.x, -2, 1e-12);
  // A range far from the principal angles keeps its own representative.
  CArc2d far = arc;
  // The range starts at 40 * pi, ten circles of length 4 * pi on, so the answer must be 40 * pi +
  // 0.5 and not 0.5.
  ASSERT_TRUE(far.SetRange({20 * kPi * 2, 20 * kPi * 2 + 1}));
  EXPECT_NEAR(far.GetNearestT(far.GetPoint(20 * kPi * 2 + 0.5)), 20 * kPi * 2 + 0.5, 1e-9);
}

TEST(Arc2d, SetClockSignKeepsStartAndSweep) {
  CArc2d arc({0, 0}, 1.0, 0.0, kPi / 2, 1);
  // The arc is turned over about its start: the quarter that ended at (0, 1) now ends at (0, -1).
  arc.SetClockSign(-1);
  EXPECT_EQ(arc.ClockSign(), -1);
  ExpectSamePoint(arc.StartPoint(), {1, 0});
  EXPECT_NEAR(arc.SweepAngle(), kPi / 2, 1e-12);
  ExpectSamePoint(arc.EndPoint(), {0, -1});
}

TEST(Arc2d, ExtendCompletesTheCircleFromTheStart) {
  CArc2d arc({1, 1}, 1.0, 0.5, 1.5, -1);
  const CVec2d start = arc.StartPoint();
  ASSERT_TRUE(arc.Extend());
  EXPECT_NEAR(arc.Length(), 2 * kPi, 1e-12);
  ExpectSamePoint(arc.StartPoint(), start);
  EXPECT_TRUE(arc.IsClosed());
  EXPECT_EQ(arc.ClockSign(), -1);
  // A range past a full turn is refused.
  EXPECT_FALSE(arc.Extend(0.01, false));
  EXPECT_FALSE(arc.SetRange({0, 2 * kPi + 0.01}));
  EXPECT_NEAR(arc.Length(), 2 * kPi, 1e-12);
}

TEST(Arc2d, TransformScalesRadiusAndRefusesShears) {
  CArc2d arc({1, 0}, 1.0, 0.0, kPi / 2, 1);
  ASSERT_TRUE(arc.Transform(CMatrix4d::Scaling(3)));
  EXPECT_NEAR(arc.Radius(), 3, 1e-12);
  // Scaling works about the origin, so the centre moves from (1, 0) to (3, 0) as the radius
  // triples.
  ExpectSamePoint(arc.Center(), {3, 0});
  EXPECT_NEAR(arc.Length(), 1.5 * kPi, 1e-12);

  const CArc2d before = arc;
  CMatrix4d shear;
  // A new matrix is the identity, and m[1][0] is the share of y added to x. A shear or a one-way
  // stretch turns a circle into an ellipse, which an arc cannot hold.
  shear.m[1][0] = 0.5;
  CMatrix4d stretch;
  stretch.m[0][0] = 2;
  for (const CMatrix4d& m : {shear, stretch}) {
    EXPECT_FALSE(arc.Transform(m));
    ExpectSamePoint(arc.Center(), before.Center());
    EXPECT_EQ(arc.GetRange(), before.GetRange());
  }
  // Reflection flips the sense.
  ASSERT_TRUE(arc.Transform(CMatrix4d::Reflection(CCoord3d({0, 0, 0}, {0, 1, 0}, {0, 0, 1}))));
  EXPECT_EQ(arc.ClockSign(), -1);
  // A translation keeps parameters.
  const CInterval<double> range = arc.GetRange();
  ASSERT_TRUE(arc.Move({5, 7}));
  EXPECT_NEAR(arc.StartT(), range.lo, 1e-9);
}

TEST(Arc2d, OffsetKeepsTheCentreAndRefusesACollapse) {
  CArc2d ccw({0, 0}, 2.0, 0.0, kPi, 1);
  ASSERT_TRUE(ccw.Offset(0.5));  // left of a counter-clockwise arc is inwards
  EXPECT_NEAR(ccw.Radius(), 1.5, 1e-12);
  EXPECT_NEAR(ccw.SweepAngle(), kPi, 1e-12);
  ExpectSamePoint(ccw.StartPoint(), {1.5, 0});
  CArc2d cw({0, 0}, 2.0, kPi, 0.0, -1);
  // Left of a clockwise arc is outwards, so the same distance makes this radius grow.
  ASSERT_TRUE(cw.Offset(0.5));
  EXPECT_NEAR(cw.Radius(), 2.5, 1e-12);
  // The radius is 1.5 by now, so this offset would shrink the arc to a point.
  EXPECT_FALSE(ccw.Offset(1.5));
  EXPECT_NEAR(ccw.Radius(), 1.5, 1e-12);
}

TEST(Line2d, CarrierExtensionAndOffset) {
  CLine2d line({0, 0}, {3, 4});
  EXPECT_NEAR(line.GetNearestT({-3, -4}), -5, 1e-12);  // the infinite line
  // (10, 0) projected on the direction (0.6, 0.8) gives 6, beyond the end at 5 and not clamped to
  // it.
  EXPECT_NEAR(line.GetNearestT({10, 0}), 6, 1e-12);
  ASSERT_TRUE(line.Offset(1));
  ExpectSamePoint(line.StartPoint(), {-0.8, 0.6});
  ASSERT_TRUE(line.DoubleExtend());
  EXPECT_NEAR(line.Length(), 5 + 2 * 5e6, 1e-6);  // 1e6 times its own length at each end
  CLine2d small({0, 0}, {1e-3, 0});
  // The extension does not shrink with this short line: each end gains 1e6, not 1e6 * 1e-3 = 1000.
  ASSERT_TRUE(small.DoubleExtend());
  EXPECT_NEAR(small.Length(), 2e6 + 1e-3, 1e-6);
}

TEST(Line2d, MovingAnEndKeepsTheOther) {
  CLine2d line({0, 0}, {1, 0});
  line.SetEndPt({0, 2});
  ExpectSamePoint(line.StartPoint(), {0, 0});
  ExpectSamePoint(line.EndPoint(), {0, 2});
  // Puts the start on the end, which leaves no direction and makes the line invalid. The end point
  // must survive this, so that moving the start away again restores a valid line.
  line.SetStartPt({0, 2});
  EXPECT_FALSE(line.IsValid());
  line.SetStartPt({1, 2});
  EXPECT_TRUE(line.IsValid());
  ExpectSamePoint(line.EndPoint(), {0, 2});
}

TEST(Line2d, AffineMapsAndZeroLengthStops) {
  CLine2d line({0, 0}, {1, 1});
  CMatrix4d shear;
  shear.m[1][0] = 1;  // x' = x + y
  ASSERT_TRUE(line.Transform(shear));
  ExpectSamePoint(line.EndPoint(), {2, 1});
  EXPECT_NEAR(line.Length(), std::sqrt(5.0), 1e-12);
  // A scale of 0 would collapse the line to a point.
  EXPECT_FALSE(line.Transform(CMatrix4d::Scaling(0)));
  // A stop: a direction and the range [0, 0].
  const CLine2d stop({1, 1}, {0, 2}, {0, 0});
  EXPECT_TRUE(stop.IsValid());
  ExpectSamePoint(stop.Dir(), {0, 1});
  EXPECT_EQ(stop.Length(), 0);
}

}  // namespace
