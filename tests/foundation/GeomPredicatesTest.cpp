/*
 * Checks the predicates and small measures on lines, planes and curves, mainly on either side of
 * their tolerance and for null arguments. What null means differs between them: the line and plane
 * tests answer false, the curve type answers line, the radius is 0 and the distance is NaN. The
 * intersection tests also require that a refused call leaves its output alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Plane.h"
#include "kora/values/Pi.h"
#include "kernel/predicates/BentCurve.h"
#include "tova/GeomPredicates.h"

namespace {

using kora::CArc2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::CVec3d;
using kora::CVec3f;

using kora::kPi;

// Direction matters here, unlike in the plane test below, where a flipped normal still matches.
TEST(InSameLine, SameCarrierAndDirection) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const struct { CLine2d other; bool same; } cases[] = {
      {CLine2d(CVec2d(20, 0), CVec2d(30, 0)), true},          // elsewhere on the carrier
      {CLine2d(CVec2d(3, 5e-7), CVec2d(4, 5e-7)), true},      // within the tolerance
      {CLine2d(CVec2d(3, 2e-6), CVec2d(4, 2e-6)), false},     // parallel, just off
      {CLine2d(CVec2d(10, 0), CVec2d(0, 0)), false},          // reversed copy
      {CLine2d(CVec2d(0, 0), CVec2d(10, 1)), false},          // through the base point, turned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.other.StartPoint().x << "," << c.other.StartPoint().y);
    EXPECT_EQ(inSameLine(&line, &c.other), c.same);
  }
  EXPECT_TRUE(inSameLine(&line, &line));
  EXPECT_FALSE(inSameLine(&line, nullptr));
  // Two nulls are not the same line, although isSameCurve accepts two nulls as the same curve.
  EXPECT_FALSE(inSameLine(nullptr, nullptr));
}

TEST(InSamePlane, EitherOrientationWithinTheTolerance) {
  const kora::CPlane ground(CVec3d(0, 0, 0), CVec3d(0, 0, 1));
  // The offsets 5e-7 and 2e-6 lie on either side of the tolerance. The tilted plane shares the
  // origin, so a distance check alone would accept it; the normals have to be compared as well.
  const struct { kora::CPlane other; bool same; } cases[] = {
      {kora::CPlane(CVec3d(5, -3, 0), CVec3d(0, 0, 1)), true},     // another origin on it
      {kora::CPlane(CVec3d(1, 1, 0), CVec3d(0, 0, -1)), true},     // flipped normal
      {kora::CPlane(CVec3d(0, 0, 5e-7), CVec3d(0, 0, 1)), true},   // within the tolerance
      {kora::CPlane(CVec3d(0, 0, 2e-6), CVec3d(0, 0, -1)), false},  // parallel, just off
      {kora::CPlane(CVec3d(0, 0, 0), CVec3d(0, 1e-3, 1)), false},   // tilted about the origin
  };
  for (const auto& c : cases) {
    // The loop variable is a reference into the array, so the pointer difference gives the row
    // number; a copy would break this.
    SCOPED_TRACE(static_cast<int>(&c - cases));
    EXPECT_EQ(inSamePlane(&ground, &c.other), c.same);
  }
  EXPECT_TRUE(inSamePlane(&ground, &ground));
  EXPECT_FALSE(inSamePlane(&ground, nullptr));
  EXPECT_FALSE(inSamePlane(nullptr, &ground));
}

TEST(Curve2dType, KindSenseAndHalfTurnBoundary) {
  const CLine2d line(CVec2d(0, 0), CVec2d(1, 0));
  const CArc2d quarterCcw(CVec2d(0, 0), 2, 0, kPi / 2, 1);
  const CArc2d quarterCw(CVec2d(0, 0), 2, kPi / 2, 0, -1);
  const CArc2d halfCcw(CVec2d(0, 0), 2, 0, kPi, 1);
  const CArc2d halfCw(CVec2d(0, 0), 2, kPi, 0, -1);
  // From π down to −π/2 is a sweep of 3π/2, clearly past the half turn.
  const CArc2d majorCw(CVec2d(0, 0), 2, kPi, -kPi / 2, -1);
  const CArc2d circle(CVec2d(0, 0), 2, 0, 2 * kPi, 1);
  const CArc2d circleCw(CVec2d(0, 0), 2, 0, -2 * kPi, -1);
  const kora::CEllipse2d ellipse(CVec2d(0, 0), CVec2d(1, 0), 2, 1, 0, kPi / 2);
  const testcurves::CBentCurve bent(0.01, 0, 10);
  // An arc becomes major only beyond a half turn, so both half arcs keep the plain type while full
  // circles are major. Null is reported as a line.
  const struct { const kora::CCurve2d* curve; TovaCurve2dType type; } cases[] = {
      {nullptr, Curve2dLine},           {&line, Curve2dLine},
      {&quarterCcw, Curve2dArcCCW},     {&quarterCw, Curve2dArcCW},
      {&halfCcw, Curve2dArcCCW},        {&halfCw, Curve2dArcCW},
      {&majorCw, Curve2dMajorArcCW},    {&circle, Curve2dMajorArcCCW},
      {&circleCw, Curve2dMajorArcCW},   {&ellipse, Curve2dEllipse},
      {&bent, Curve2dOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    EXPECT_EQ(getCurve2dType(c.curve), c.type);
  }
  // The range runs in arc length: radius 2 times a sweep of π gives 2π.
  EXPECT_EQ(halfCcw.Range().Length(), 2 * kPi);  // the boundary case really is π
}

TEST(CurveMeasures, RadiusSameCurveAndLineDistance) {
  const CArc2d arc(CVec2d(0, 0), 2.5, 0, 1, 1);
  const CLine2d line(CVec2d(0, 0), CVec2d(1, 0));
  EXPECT_EQ(getRadius(&arc), 2.5);
  // Zero stands for having no radius, for a line as well as for null.
  EXPECT_EQ(getRadius(&line), 0);
  EXPECT_EQ(getRadius(nullptr), 0);

  const CLine2d copy(CVec2d(0, 0), CVec2d(1, 0));
  EXPECT_TRUE(isSameCurve(&line, &copy));
  EXPECT_FALSE(isSameCurve(&line, &arc));
  EXPECT_FALSE(isSameCurve(&line, nullptr));
  EXPECT_TRUE(isSameCurve(nullptr, nullptr));

  // Measured to the infinite carrier, beyond the segment's end too.
  EXPECT_NEAR(point2LineDistence(&line, {5, 3}), 3, 1e-12);
  // The nearest point of the segment itself would be √5 away; the carrier is only 1 away.
  EXPECT_NEAR(point2LineDistence(&line, {-2, -1}), 1, 1e-12);
  // NaN keeps a missing line distinct from a point lying on it, which would give 0.
  EXPECT_TRUE(std::isnan(point2LineDistence(nullptr, {1, 1})));
}

TEST(LinePlane, IntersectionAndParallelRefusal) {
  CVec3d out;
  // The arguments are a line point, its direction, a plane point and a normal. From z = 5 with
  // step −2 the plane z = 1 is reached at parameter 2; the normal of length 3 cancels out.
  ASSERT_TRUE(intersectLineAndPlane({0, 0, 5}, {0, 0, -2}, {1, 1, 1}, {0, 0, 3}, out));
  EXPECT_EQ(out, CVec3d(0, 0, 1));
  ASSERT_TRUE(intersectLineAndPlane({0, 0, 0}, {1, 1, 1}, {0, 0, 2}, {0, 1, 1}, out));
  EXPECT_NEAR(out.x, 1, 1e-15);  // out on the line, and on the plane y + z = 2
  EXPECT_NEAR(out.y + out.z, 2, 1e-15);

  const CVec3d untouched(7, 7, 7);
  // Neither vector is normalised before the check, so scaling the direction or normal can turn an
  // accepted pair into a refused one.
  const struct { CVec3d d, n; } parallel[] = {
      {{1, 0, 0}, {0, 0, 1}},     // direction in the plane
      {{1, 0, 1e-6}, {0, 0, 1}},  // dot product on the band edge
      {{0, 0, 1e-7}, {0, 0, 1}},  // short direction: the raw product is what counts
  };
  for (const auto& c : parallel) {
    // Refilled for each row, so that a write by one refused call cannot hide in the next.
    out = untouched;
    EXPECT_FALSE(intersectLineAndPlane({0, 0, 0}, c.d, {0, 0, 1}, c.n, out));
    EXPECT_EQ(out, untouched);
  }

  CVec3f far;
  // The float version accepts a dot product of 1e-7, which the double version refuses. The
  // parameter is then 1 / 1e-7, which puts x near 1e7.
  ASSERT_TRUE(intersectLineAndPlane3f({0, 0, 0}, {1, 0, 1e-7f}, {0, 0, 1}, {0, 0, 1}, far));
  EXPECT_NEAR(far.x, 1e7f, 1e3f);
  EXPECT_FLOAT_EQ(far.z, 1);
  CVec3f keep(7, 7, 7);
  EXPECT_FALSE(intersectLineAndPlane3f({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, keep));
  EXPECT_EQ(keep, CVec3f(7, 7, 7));
}

TEST(Mirror, ReflectsThroughTheCentre) {
  // The image is twice the centre minus the point: (2 − 3, 2 − 4) = (−1, −2).
  EXPECT_EQ(mirror({3, 4}, {1, 1}), CVec2d(-1, -2));
  EXPECT_EQ(mirror({1, 1}, {1, 1}), CVec2d(1, 1));
  const CVec2d p(2.5, -7), c(-1, 3);
  EXPECT_EQ(mirror(mirror(p, c), c), p);
}

}  // namespace
