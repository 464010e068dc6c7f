/*
 * Checks what is particular to splines: rational weights, derivatives, the continuation past the
 * end knots, reversal and nearest points. Expected values come from closed forms, finite
 * differences or a dense scan.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CurveFixtures.h"
#include "support/ExpectPoint.h"

using namespace kora;
using namespace kora::testing;

namespace {

TEST(NurbsCurve2d, RationalQuadraticIsAnExactQuarterCircle) {
  // The middle weight is the cosine of half the arc's angle, here 45 degrees; another weight would
  // give a different conic.
  const double w = std::sqrt(0.5);
  const CNurbsCurve2d quarter(2, {0, 0, 0, 1, 1, 1}, {1, w, 1}, {{1, 0}, {1, 1}, {0, 1}});
  ASSERT_TRUE(quarter.IsValid());
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(quarter.GetPoint(i / 10.0).Length(), 1, 1e-14);
  EXPECT_NEAR(quarter.Length(), kPi / 2, 1e-12);
  EXPECT_NEAR(quarter.GetCurvature(0.3), 1, 1e-12);
  EXPECT_NEAR(quarter.AreaTerm(), kPi / 4, 1e-12);  // with the two radii (zero terms): the quarter disc
}

TEST(NurbsCurve2d, DerivativesAgreeWithDifferences) {
  std::unique_ptr<CNurbsCurve2d> s(MakeSpline());
  // The tested parameters stay at least 0.1 from a knot, so a step this small never straddles two
  // spans.
  const double h = 1e-5;
  // Inside spans and beyond both ends (where the rational extension grows fast).
  for (double t : {0.2, 1.3, 2.6, 3.9, -0.5, 4.6}) {
    const CVec2d d1 = s->GetFirstDer(t), d2 = s->GetSecondDer(t);
    ExpectSamePoint(d1, (s->GetPoint(t + h) - s->GetPoint(t - h)) / (2 * h), 1e-6 * (1 + d1.Length()));
    ExpectSamePoint(d2, (s->GetFirstDer(t + h) - s->GetFirstDer(t - h)) / (2 * h), 1e-6 * (1 + d2.Length()));
  }
}

TEST(NurbsCurve2d, ExtensionContinuesTheEndPolynomial) {
  // One quadratic span: the Bernstein form holds beyond [0, 1].
  const CVec2d p0(0, 0), p1(1, 2), p2(3, 0);
  CNurbsCurve2d bezier(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {p0, p1, p2});
  for (double t : {-0.5, 1.5}) ExpectSamePoint(bezier.GetPoint(t), p0 * ((1 - t) * (1 - t)) + p1 * (2 * t * (1 - t)) + p2 * (t * t));
  const double length = bezier.Length();
  ASSERT_TRUE(bezier.Extend(1.0, false, 2));
  EXPECT_NEAR(bezier.Length(), length + 1, 1e-9);
  EXPECT_GT(bezier.EndT(), 1);
  ASSERT_TRUE(bezier.DoubleExtend());
  EXPECT_NEAR(bezier.Length(), 3 * (length + 1), 1e-8);
}

TEST(NurbsCurve2d, ProlongationStopsShortOfAPole) {
  // Weights (1, 3, 1): the weight sum vanishes at t = (1 + √2) / 2 beyond the domain.
  CNurbsCurve2d s(2, {0, 0, 0, 1, 1, 1}, {1, 3, 1}, {{0, 0}, {1, 1}, {2, 0}});
  // The weight sum is 1 + 4t - 4t², which is zero at t = 1.207. A range up to 2 would cross it and
  // is refused, leaving the end at 1.
  const double pole = (1 + std::sqrt(2.0)) / 2;
  EXPECT_FALSE(s.SetRange({0, 2}));
  EXPECT_EQ(s.EndT(), 1);
  // The curve runs off to infinity as it nears the pole, so even 50 units of length fit before
  // 1.207.
  ASSERT_TRUE(s.Extend(50, false));
  EXPECT_LT(s.EndT(), pole);
  EXPECT_NEAR(s.Length(), 50 + s.Length(0, 1), 1e-6);
}

TEST(NurbsCurve2d, ReverseMirrorsKnotsAndPoints) {
  std::unique_ptr<CNurbsCurve2d> s(MakeSpline());
  CNurbsCurve2d r = *s;
  r.Reverse();
  // Reversal negates the parameter, so the range [0, 4] becomes [-4, 0].
  for (double t : {0.0, 0.7, 2.5, 4.0}) ExpectSamePoint(r.GetPoint(-t), s->GetPoint(t));
  EXPECT_EQ(r.ControlPoints().front(), s->ControlPoints().back());
  EXPECT_LE(r.Length(), r.ApprLength());  // the control polygon is never shorter
}

TEST(NurbsCurve2d, NearestAnswersWithinTheRange) {
  std::unique_ptr<CNurbsCurve2d> s(MakeSpline());
  EXPECT_EQ(s->GetNearestT({-5, -1}), s->StartT());
  EXPECT_EQ(s->GetNearestT({15, 3}), s->EndT());
  for (const CVec2d& p : {CVec2d(5, 5), CVec2d(3, -2), CVec2d(7.5, 1.2)}) {
    const double t = s->GetNearestT(p);
    double best = 1e300;
    // The knots end at 4, so the scan covers the whole range. It guards against an answer that is
    // only a local minimum.
    for (int i = 0; i <= 100000; ++i) best = std::min(best, s->GetPoint(4.0 * i / 100000).Distance(p));
    EXPECT_NEAR(s->GetPoint(t).Distance(p), best, 1e-7);
  }
}

}  // namespace
