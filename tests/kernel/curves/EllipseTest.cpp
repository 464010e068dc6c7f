#include <gtest/gtest.h>

#include <cmath>

#include "CurveFixtures.h"
#include "support/ExpectPoint.h"
#include "kora/values/Matrix4.h"

using namespace kora;
using namespace kora::testing;

namespace {

TEST(Ellipse2d, ConstructorArgumentsAndParameter) {
  // First axis along y with radius 1, the second (towards −x) with radius 3.
  const CEllipse2d e({1, 2}, {0, 5}, 1.0, 3.0, 0.0, kPi / 2);
  ASSERT_TRUE(e.IsValid());
  ExpectSamePoint(e.Axis(), {0, 1});
  EXPECT_EQ(e.MajorRadius(), 3);
  EXPECT_EQ(e.ClockSign(), 1);
  ExpectSamePoint(e.StartPoint(), {1, 3});
  ExpectSamePoint(e.EndPoint(), {-2, 2});
  EXPECT_NEAR(e.GetRange().Length(), 3 * kPi / 2, 1e-12);  // major radius × eccentric sweep
  // Counter-clockwise from π to 0 is the other half.
  const CEllipse2d lower({0, 0}, {1, 0}, 2.0, 1.0, kPi, 0.0);
  ExpectSamePoint(lower.GetPoint(lower.GetRange().Middle()), {0, -1});
  // Equal angles or a span of a turn or more: the full ellipse.
  for (const CEllipse2d& full : {CEllipse2d({0, 0}, {1, 0}, 2.0, 1.0, 1.0, 1.0), CEllipse2d({0, 0}, {1, 0}, 2.0, 1.0, 0.0, 9.0)})
    EXPECT_NEAR(full.GetRange().Length(), 4 * kPi, 1e-12);
}

TEST(Ellipse2d, LengthOfTheFullEllipse) {
  CEllipse2d e({0, 0}, {1, 0}, 3.0, 1.0, 0.0, 0.0);
  // The complete elliptic integral for a = 3, b = 1.
  EXPECT_NEAR(e.Length(), 13.364893220555258, 1e-9);
  EXPECT_NEAR(e.Length(e.ParamAtLength(5), e.StartT()), 5, 1e-9);
  EXPECT_NEAR(e.Length(e.StartT(), e.ParamAtLength(-2.5)), 2.5, 1e-9);
  CEllipse2d part({0, 0}, {1, 0}, 3.0, 1.0, 0.5, 1.0);
  ASSERT_TRUE(part.Extend());
  EXPECT_NEAR(part.Length(), 13.364893220555258, 1e-9);
  EXPECT_TRUE(part.IsClosed());
}

// Queries where the distance has several local minima: the answer must be
// the global one, found against a dense scan of the whole carrier.
TEST(Ellipse2d, NearestPointIsTheGlobalMinimum) {
  const CEllipse2d thin({0, 0}, {1, 0}, 10.0, 1.0, 0.0, 0.0);
  const CEllipse2d arc({2, 1}, {1, 1}, 4.0, 0.5, 0.3, 1.2);
  for (const CEllipse2d* e : {&thin, &arc}) {
    for (const CVec2d& p : {CVec2d(0, 0), CVec2d(9.9, 0.001), CVec2d(5, 0.01), CVec2d(0, 0.5), CVec2d(-9.9, -0.05),
                            CVec2d(100, 50), CVec2d(2.5, 1.4), CVec2d(-3, 7)}) {
      const double t = e->GetNearestT(p);
      double best = 1e300;
      const double period = 2 * kPi * e->MajorRadius();
      for (int i = 0; i < 200000; ++i) best = std::min(best, e->GetPoint(period * i / 200000).Distance(p));
      EXPECT_NEAR(e->GetPoint(t).Distance(p), best, 1e-6) << p.x << "," << p.y;
    }
  }
  // The parameter is the representative nearest the range.
  const double t = arc.GetNearestT(arc.GetPoint(arc.StartT() - 0.05));
  EXPECT_NEAR(t, arc.StartT() - 0.05, 1e-7);
}

TEST(Ellipse2d, AffineImageIsAnEllipseWithRecomputedAxes) {
  const CEllipse2d circle({0, 0}, {1, 0}, 1.0, 1.0, 0.0, kPi / 2);
  CMatrix4d m;  // x' = 3x + y, y' = y
  m.m[0][0] = 3;
  m.m[1][0] = 1;
  m.m[3][1] = 2;
  CEllipse2d image = circle;
  ASSERT_TRUE(image.Transform(m));
  EXPECT_GE(image.Radius1(), image.Radius2());
  // Area is scaled by the determinant: π/4 of the unit quarter disc, times 3.
  EXPECT_NEAR(image.Radius1() * image.Radius2(), 3, 1e-9);
  for (double f : {0.0, 0.3, 0.6, 1.0}) {
    const double t = circle.StartT() + circle.GetRange().Length() * f;
    const CVec2d p = m.TransformPoint(circle.GetPoint(t));
    EXPECT_LT(image.GetPerpPt(p).Distance(p), 1e-9);
  }
  ExpectSamePoint(image.StartPoint(), {3, 2});
  ExpectSamePoint(image.EndPoint(), {1, 3});
  // A reflection flips the sense and keeps the ends.
  CEllipse2d mirrored = circle;
  ASSERT_TRUE(mirrored.Transform(CMatrix4d::Reflection(CCoord3d({0, 0, 0}, {0, 1, 0}, {0, 0, 1}))));
  EXPECT_EQ(mirrored.ClockSign(), -1);
  ExpectSamePoint(mirrored.StartPoint(), {-1, 0});
  ExpectSamePoint(mirrored.EndPoint(), {0, 1});
}

TEST(Ellipse2d, CurvatureAtTheVertices) {
  const CEllipse2d e({0, 0}, {1, 0}, 3.0, 2.0, 0.0, 0.0);
  EXPECT_NEAR(e.GetCurvature(e.ParamAtAngle(0)), 3.0 / 4.0, 1e-12);       // a / b²
  EXPECT_NEAR(e.GetCurvature(e.ParamAtAngle(kPi / 2)), 2.0 / 9.0, 1e-12);  // b / a²
  CEllipse2d cw = e;
  cw.Reverse();
  EXPECT_NEAR(cw.GetCurvature(cw.ParamAtAngle(0)), -3.0 / 4.0, 1e-12);
}

}  // namespace

namespace {

TEST(Ellipse2d, SetClockSignKeepsTheStartAndTheSweep) {
  CEllipse2d e({1, 1}, {1, 0}, 3.0, 1.0, 0.0, kPi / 2);
  const CVec2d start = e.StartPoint();
  const double span = e.GetRange().Length();
  e.SetClockSign(-1);
  EXPECT_EQ(e.ClockSign(), -1);
  ExpectSamePoint(e.StartPoint(), start);
  EXPECT_NEAR(e.GetRange().Length(), span, 1e-12);
  // A quarter turn clockwise from (4, 1) ends below the centre.
  ExpectSamePoint(e.EndPoint(), {1, 0});
  e.SetClockSign(7);  // anything but −1 is counter-clockwise
  EXPECT_EQ(e.ClockSign(), 1);
  ExpectSamePoint(e.EndPoint(), {1, 2});
}

}  // namespace
