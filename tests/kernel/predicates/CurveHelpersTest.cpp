/*
 * Checks four helpers: the parameter of a point on a curve, the feet of perpendiculars from a
 * point, the tangent points seen from a point, and the parameters with a given tangent direction.
 * The HelperLaws tests run over the shared curve cases and compare the number of answers with sign
 * changes counted by BruteRoots, then test the geometry of the answers themselves. The plain tests
 * below them fix exact values, range ends, degenerate curves and non-finite input. Results are
 * appended to the caller's vectors throughout, so a test that reuses one has to clear it or count
 * on from what it holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/curves/CurveFixtures.h"
#include "kernel/predicates/BentCurve.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/CurveFeet.h"
#include "kora/predicates/CurveParam.h"
#include "kora/predicates/CurveTangents.h"
#include "kora/values/Pi.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CEllipse2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::getCurve2dParaByTangent;
using kora::getCurve2dPerpendiPtThruPt;
using kora::getCurve2dT;
using kora::getCurve2dTanPtThruPt;
using kora::testing::CurveCase;

using kora::kPi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sign changes of f over n even steps of [lo, hi]: the number of simple
// roots a correct search must find there.
template <class F>
int BruteRoots(const F& f, double lo, double hi, int n = 40000) {
  int count = 0;
  double prev = f(lo);
  for (int i = 1; i <= n; ++i) {
    const double v = f(lo + (hi - lo) * i / n);
    // Zero is grouped with the positive side, so a simple root falling on a sample counts once.
    // Two roots inside one step cancel out, and a root where f merely touches zero is not reliably
    // counted.
    if ((v < 0) != (prev < 0)) ++count;
    prev = v;
  }
  return count;
}

// Parameter length of the whole closed carrier, which for an arc is its circumference: radius 2
// gives 4π. Zero marks the other kinds, for which callers keep to the curve's own range.
double Period(const CCurve2d& c) {
  if (auto* arc = dynamic_cast<const CArc2d*>(&c)) return 2 * kPi * arc->Radius();
  if (auto* e = dynamic_cast<const CEllipse2d*>(&c)) return 2 * kPi * e->MajorRadius();
  return 0;
}

// A point added here must give simple, well separated roots on the shared curves, because
// BruteRoots sees nothing but sign changes.
const std::vector<CVec2d> kQueryPoints = {{0.3, 0.2}, {5, 4}, {-3, 1}, {1.2, -0.9}, {6, -2.5}, {2.4, 1.3}};

class HelperLaws : public ::testing::TestWithParam<CurveCase> {};

TEST_P(HelperLaws, FeetArePerpendicularNearestFirstAndNoneIsMissed) {
  const auto c = kora::testing::Make(GetParam());
  const double period = Period(*c);
  // Feet are reported on the full circle or ellipse even when the curve is a piece of it, so the
  // count has to cover a whole period.
  const double lo = c->StartT(), hi = period > 0 ? lo + period : c->EndT();
  for (const CVec2d& p : kQueryPoints) {
    SCOPED_TRACE(::testing::Message() << "p = (" << p.x << ", " << p.y << ")");
    // A line has exactly one foot, which may lie beyond its ends, where a count over its range
    // would miss it.
    const int expected = dynamic_cast<const CLine2d*>(c.get())
                             ? 1
                             : BruteRoots([&](double t) { return (c->GetPoint(t) - p).Dot(c->GetFirstDer(t)); }, lo, hi);
    std::vector<CVec2d> feet = {{-99, -99}};  // appended to, never cleared
    ASSERT_EQ(getCurve2dPerpendiPtThruPt(c.get(), p, feet), expected > 0);
    ASSERT_EQ(feet.front(), CVec2d(-99, -99));
    feet.erase(feet.begin());
    EXPECT_EQ(static_cast<int>(feet.size()), expected);
    for (std::size_t i = 0; i < feet.size(); ++i) {
      const CVec2d& q = feet[i];
      // Feet come back as points, so the parameter is recovered first; the next check then shows
      // that q really is on the curve.
      const double t = c->GetNearestT(q);
      EXPECT_LT(c->GetPoint(t).Distance(q), 1e-7);
      // With a unit tangent the product is a length: how far q is from the true foot direction,
      // independent of the parameter's speed.
      EXPECT_LT(std::fabs((q - p).Dot(c->GetFirstDer(t).Normalized())), 1e-7);
      if (i > 0) {
        // The slack allows for feet at equal distance that differ by rounding.
        EXPECT_LE(feet[i - 1].Distance(p), q.Distance(p) + 1e-12);
      }
    }
    // On a closed curve or an endless line the nearest point is sure to be a foot. On other kinds
    // it may be an end, where no right angle is needed.
    if (period > 0 || dynamic_cast<const CLine2d*>(c.get())) {
      kora::CCurve2dMindist nearest(c.get(), false);
      nearest.SetQueryPoint(p);
      EXPECT_NEAR(feet.front().Distance(p), nearest.GetDistance(), 1e-7);
    }
  }
}

TEST_P(HelperLaws, TangentPointsLieOnTheCurveWithTangentsThroughThePoint) {
  const auto c = kora::testing::Make(GetParam());
  for (const CVec2d& p : kQueryPoints) {
    SCOPED_TRACE(::testing::Message() << "p = (" << p.x << ", " << p.y << ")");
    std::vector<CVec2d> points;
    const bool found = getCurve2dTanPtThruPt(c.get(), p, points);
    EXPECT_EQ(found, !points.empty());
    // Unlike the feet, tangent points are confined to the curve's own range. For a line the cross
    // product is constant along it, so there is no isolated root to count.
    const int expected =
        dynamic_cast<const CLine2d*>(c.get())
            ? 0
            : BruteRoots([&](double t) { return (c->GetPoint(t) - p).Cross(c->GetFirstDer(t)); }, c->StartT(), c->EndT());
    EXPECT_EQ(static_cast<int>(points.size()), expected);
    for (const CVec2d& q : points) {
      double t = 0;
      // getCurve2dT refuses points off the curve, so this also proves that q lies within the
      // range.
      ASSERT_TRUE(getCurve2dT(c.get(), q, t));
      // The distance of p from the tangent line at q.
      EXPECT_LT(std::fabs((q - p).Cross(c->GetFirstDer(t).Normalized())), 1e-7);
    }
  }
}

TEST_P(HelperLaws, TangentDirectionsAreFoundInTheirOwnSense) {
  const auto c = kora::testing::Make(GetParam());
  for (double angle : {0.3, 1.2, 2.5, -2.0}) {
    const CVec2d d(std::cos(angle), std::sin(angle));
    std::vector<double> forward, backward;
    // The length of the direction must not matter, hence the factor 3. True means the input was
    // usable, not that something was found; lines answer true with nothing added.
    ASSERT_TRUE(getCurve2dParaByTangent(c.get(), d * 3, forward));
    ASSERT_TRUE(getCurve2dParaByTangent(c.get(), -d, backward));
    // The cross product vanishes for d and for -d alike, so its roots are compared with both
    // searches added together.
    const int expected = dynamic_cast<const CLine2d*>(c.get())
                             ? 0
                             : BruteRoots([&](double t) { return c->GetFirstDer(t).Cross(d); }, c->StartT(), c->EndT());
    EXPECT_EQ(static_cast<int>(forward.size() + backward.size()), expected);
    // The sign of the dot product tells the two senses apart; 1 - 1e-9 allows an angle of about
    // 4.5e-5 radians.
    for (double t : forward) EXPECT_GT(c->GetFirstDer(t).Normalized().Dot(d), 1 - 1e-9);
    for (double t : backward) EXPECT_LT(c->GetFirstDer(t).Normalized().Dot(d), -1 + 1e-9);
    for (double t : forward) EXPECT_TRUE(c->Range().Contains(t));
  }
}

// The case name becomes part of the test name, where gtest wants unique names of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(CurveHelpers, HelperLaws, ::testing::ValuesIn(kora::testing::AllCurveCases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST(CurveParam, PointsMustLieOnTheCurveItself) {
  const CLine2d line({1, 1}, {5, 4});  // length 5
  // Starts at angle 0.5 so that the seam is away from angle zero.
  const CArc2d circle({0, 0}, 2, 0.5, 0.5 + 2 * kPi, 1);
  const CArc2d quarter({0, 0}, 2, 0, kPi / 2, 1);
  // The unit direction of the line is (0.8, 0.6), so (3.4, 2.8) is at t = 3 and (-0.6, 0.8) points
  // straight off it. Shifts of 5e-7 and 2e-6 that way fall on either side of the default
  // tolerance. On the radius 2 quarter, t is arc length, so its end is at 2 · π/2 = π.
  struct Case {
    const CCurve2d* curve;
    CVec2d p;
    bool onCurve;
    double t;
  } cases[] = {
      {&line, {3.4, 2.8}, true, 3},
      {&line, {1, 1}, true, 0},
      {&line, {5, 4}, true, 5},
      {&line, CVec2d(3.4, 2.8) + CVec2d(-0.6, 0.8) * 5e-7, true, 3},
      {&line, CVec2d(3.4, 2.8) + CVec2d(-0.6, 0.8) * 2e-6, false, 0},
      {&line, {5.8, 4.6}, false, 0},  // on the prolongation
      {&circle, circle.StartPoint(), true, circle.StartT()},  // the seam is the start
      {&circle, {-2, 0}, true, circle.ParamAtAngle(kPi)},
      {&quarter, {0, 2}, true, kPi},
      {&quarter, {0, -2}, false, 0},  // on the circle, off the arc
  };
  for (const Case& c : cases) {
    // A marker value that shows whether a refused point left the output alone.
    double t = -123;
    EXPECT_EQ(getCurve2dT(c.curve, c.p, t), c.onCurve) << c.p.x << ", " << c.p.y;
    if (c.onCurve) {
      EXPECT_NEAR(t, c.t, 1e-9);
    } else {
      EXPECT_EQ(t, -123);
    }
  }
  double t = -123;
  // The point is 1 beyond the end. The answer is the end's parameter 5, not the 6 that the
  // prolonged line would give.
  EXPECT_TRUE(getCurve2dT(&line, {5.8, 4.6}, t, 1.01));  // a wider tolerance reaches past the end
  EXPECT_NEAR(t, 5, 1e-12);
}

TEST(CurveTangents, ArcsKeepTheTangentPointsOnTheArc) {
  const CArc2d circle({0, 0}, 2, 0, 2 * kPi, 1);
  const CArc2d rightHalf({0, 0}, 2, -kPi / 2, kPi / 2, 1);
  const CVec2d p(0, 4);
  // From (0, 4) the tangent points on a circle of radius 2 have y = 2² / 4 = 1 and x = ±sqrt(4 -
  // 1). The right half keeps the positive one. From (-4, 0) both have x = -1, so it keeps neither.
  struct Case {
    const CArc2d* arc;
    CVec2d p;
    std::vector<CVec2d> expected;
  } cases[] = {
      {&circle, p, {{std::sqrt(3.0), 1}, {-std::sqrt(3.0), 1}}},
      {&rightHalf, p, {{std::sqrt(3.0), 1}}},
      {&circle, {0, 2}, {{0, 2}}},  // a point on the circle is its own tangent point
      {&circle, {0, 1.9}, {}},      // inside
      {&rightHalf, {-4, 0}, {}},    // both tangent points on the other half
  };
  for (const Case& c : cases) {
    std::vector<CVec2d> out;
    EXPECT_EQ(getCurve2dTanPtThruPt(c.arc, c.p, out), !c.expected.empty());
    ASSERT_EQ(out.size(), c.expected.size());
    // The order of the points is not part of the contract tested here, so they are matched by
    // position.
    for (const CVec2d& e : c.expected) {
      bool seen = false;
      for (const CVec2d& q : out) seen = seen || q.Distance(e) < 1e-9;
      EXPECT_TRUE(seen) << e.x << ", " << e.y;
    }
  }
}

TEST(CurveTangents, LinesHaveNoIsolatedTangentPoint) {
  const CLine2d line({0, 0}, {4, 0});
  std::vector<CVec2d> out;
  EXPECT_FALSE(getCurve2dTanPtThruPt(&line, {1, 3}, out));
  // The point is on the line, where every point would qualify; that also answers false.
  EXPECT_FALSE(getCurve2dTanPtThruPt(&line, {2, 0}, out));
  std::vector<double> params;
  // The same holds for a direction along the line, but here the answer is true with an empty list,
  // so callers cannot take true to mean that an element exists.
  EXPECT_TRUE(getCurve2dParaByTangent(&line, {1, 0}, params));
  EXPECT_TRUE(params.empty());
}

TEST(CurveTangents, ANumericCurveThroughThePointCountsItsOwnPointOnce) {
  const testcurves::CBentCurve parabola(1, -5, 15);
  // Tangents from (5, 100) touch y = t(10 − t) at t = 5 ± √75.
  std::vector<CVec2d> out;
  ASSERT_TRUE(getCurve2dTanPtThruPt(&parabola, {5, 100}, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(out[0].x, 5 - std::sqrt(75.0), 1e-7);
  EXPECT_NEAR(out[1].x, 5 + std::sqrt(75.0), 1e-7);
  out.clear();
  // From its own point at t = 2 the tangency function is -(t - 2)², which touches zero without
  // changing sign. A search by sign changes alone would miss it, and one that tests both
  // neighbouring steps could report it twice.
  ASSERT_TRUE(getCurve2dTanPtThruPt(&parabola, parabola.GetPoint(2), out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LT(out[0].Distance(parabola.GetPoint(2)), 1e-6);
}

TEST(CurveTangents, ArcEndsCountForTangentDirections) {
  const CArc2d quarter({0, 0}, 2, 0, kPi / 2, 1);
  std::vector<double> params;
  ASSERT_TRUE(getCurve2dParaByTangent(&quarter, {-1, 0}, params));  // at the end (0, 2)
  ASSERT_EQ(params.size(), 1u);
  EXPECT_NEAR(params[0], quarter.EndT(), 1e-12);
  // params still holds the first answer, so the new one lands at index 1.
  ASSERT_TRUE(getCurve2dParaByTangent(&quarter, {0, 1}, params));  // at the start
  ASSERT_EQ(params.size(), 2u);
  EXPECT_NEAR(params[1], quarter.StartT(), 1e-12);
  // That direction occurs at 270 degrees; the call succeeds and adds nothing.
  ASSERT_TRUE(getCurve2dParaByTangent(&quarter, {1, 0}, params));  // not on this quarter
  EXPECT_EQ(params.size(), 2u);
}

TEST(CurveFeet, CarrierFeetReachBeyondTheCurve) {
  const CLine2d line({0, 0}, {4, 0});
  std::vector<CVec2d> feet;
  ASSERT_TRUE(getCurve2dPerpendiPtThruPt(&line, {7, 3}, feet));
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_LT(feet[0].Distance({7, 0}), 1e-12);

  const CArc2d quarter({1, 1}, 2, 0, kPi / 2, 1);
  feet.clear();
  // The query is 4 below the centre, so the feet are 2 and 6 away.
  ASSERT_TRUE(getCurve2dPerpendiPtThruPt(&quarter, {1, -3}, feet));
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_LT(feet[0].Distance({1, -1}), 1e-12);  // nearest first, off the arc
  EXPECT_LT(feet[1].Distance({1, 3}), 1e-12);
  feet.clear();
  EXPECT_FALSE(getCurve2dPerpendiPtThruPt(&quarter, {1, 1}, feet));  // the centre sees every point
  EXPECT_TRUE(feet.empty());
  // Equal radii make this a circle, so its centre has no isolated feet either.
  const CEllipse2d round({0, 0}, {1, 0}, 2, 2, 0, 2 * kPi);
  EXPECT_FALSE(getCurve2dPerpendiPtThruPt(&round, {0, 0}, feet));
}

TEST(CurveFeet, EllipseFeetCloseTogetherNearTheEvoluteAreAllFound) {
  // The evolute of this ellipse has its cusp at x = 8/3; just inside it two
  // of the four feet nearly merge.
  const CEllipse2d ellipse({0, 0}, {1, 0}, 3, 1, 0, 2 * kPi);
  // Four feet exist where (3x)^(2/3) + y^(2/3) is below 8^(2/3) = 4. At (2.3, 0.23) the sum is
  // about 3.9998, barely inside. From the centre the feet are the four axis ends.
  for (const CVec2d& p : {CVec2d(2.3, 0.23), CVec2d(2.66, 1e-4), CVec2d(0, 0)}) {
    std::vector<CVec2d> feet;
    ASSERT_TRUE(getCurve2dPerpendiPtThruPt(&ellipse, p, feet));
    EXPECT_EQ(feet.size(), 4u) << p.x << ", " << p.y;
    for (const CVec2d& q : feet) {
      const double t = ellipse.GetNearestT(q);
      EXPECT_LT(std::fabs((q - p).Dot(ellipse.GetFirstDer(t).Normalized())), 1e-9);
    }
  }
}

TEST(CurveHelpers, BadInputAnswersFalseAndLeavesOutputsAlone) {
  const CLine2d line({0, 0}, {4, 0});
  const CLine2d degenerate({1, 1}, {1, 1});
  const CArc2d zeroRadius({0, 0}, 0.0, 0, 1, 1);
  const CVec2d nanPoint(kNaN, 0), infPoint(std::numeric_limits<double>::infinity(), 1);
  // The casts give the list one element type, without which it could not be deduced.
  for (const CCurve2d* c : {static_cast<const CCurve2d*>(nullptr), static_cast<const CCurve2d*>(&degenerate),
                            static_cast<const CCurve2d*>(&zeroRadius)}) {
    double t = 7;
    std::vector<CVec2d> pts;
    std::vector<double> params;
    // (1, 1) is where the degenerate line sits, so the refusal there is due to the curve and not
    // to distance.
    EXPECT_FALSE(getCurve2dT(c, {1, 1}, t));
    EXPECT_FALSE(getCurve2dTanPtThruPt(c, {5, 5}, pts));
    EXPECT_FALSE(getCurve2dPerpendiPtThruPt(c, {5, 5}, pts));
    EXPECT_FALSE(getCurve2dParaByTangent(c, {1, 0}, params));
    EXPECT_EQ(t, 7);
    EXPECT_TRUE(pts.empty());
    EXPECT_TRUE(params.empty());
  }
  const CArc2d arc({0, 0}, 2, 0, 3, 1);
  for (const CVec2d& p : {nanPoint, infPoint}) {
    double t = 7;
    std::vector<CVec2d> pts;
    EXPECT_FALSE(getCurve2dT(&line, p, t));
    EXPECT_FALSE(getCurve2dTanPtThruPt(&arc, p, pts));
    EXPECT_FALSE(getCurve2dPerpendiPtThruPt(&arc, p, pts));
    EXPECT_FALSE(getCurve2dPerpendiPtThruPt(&line, p, pts));
    EXPECT_TRUE(pts.empty());
  }
  // Huge coordinates overflow inside the searches; they must still end.
  const CEllipse2d ellipse({0, 0}, {1, 0}, 3, 1, 0, 2 * kPi);
  const std::unique_ptr<CCurve2d> spline(kora::testing::MakeSpline());
  for (const CCurve2d* c : {static_cast<const CCurve2d*>(&ellipse), static_cast<const CCurve2d*>(spline.get())}) {
    std::vector<CVec2d> pts;
    // The results are ignored, since squaring 1e300 exceeds the double range and either answer is
    // acceptable; what matters is that the call returns and adds no non-finite point.
    getCurve2dTanPtThruPt(c, {1e300, -1e300}, pts);
    getCurve2dPerpendiPtThruPt(c, {1e300, -1e300}, pts);
    for (const CVec2d& q : pts) EXPECT_TRUE(q.IsFinite());
  }
  std::vector<double> params;
  EXPECT_FALSE(getCurve2dParaByTangent(&arc, {0, 0}, params));
  EXPECT_FALSE(getCurve2dParaByTangent(&arc, nanPoint, params));
  double t = 7;
  // (1, 0) lies on the line, so the tolerance alone is the reason for refusal, first NaN and then
  // negative.
  EXPECT_FALSE(getCurve2dT(&line, {1, 0}, t, kNaN));
  EXPECT_FALSE(getCurve2dT(&line, {1, 0}, t, -1));
}

}  // namespace
