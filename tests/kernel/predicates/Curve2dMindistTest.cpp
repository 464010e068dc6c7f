#include <gtest/gtest.h>

#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/predicates/BentCurve.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/values/Pi.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CCurve2dMindist;
using kora::CLine2d;
using kora::CVec2d;

using kora::kPi;

struct Case {
  CVec2d query;
  CVec2d boundedPoint;
  CVec2d unboundedPoint;
};

// Checks what a caller relies on: the point is on the curve at the reported
// parameter, bounded parameters stay in the range, and the distance is the
// distance to the reported point.
void expectNearest(const CCurve2d& curve, const Case& c, double tol = 1e-9) {
  SCOPED_TRACE(testing::Message() << "query " << c.query.x << ", " << c.query.y);
  for (bool bounded : {true, false}) {
    SCOPED_TRACE(bounded ? "bounded" : "unbounded");
    const CVec2d& expected = bounded ? c.boundedPoint : c.unboundedPoint;
    CCurve2dMindist mindist(&curve, bounded);
    mindist.SetQueryPoint(c.query);
    EXPECT_NEAR(mindist.GetPoint().x, expected.x, tol);
    EXPECT_NEAR(mindist.GetPoint().y, expected.y, tol);
    EXPECT_NEAR(mindist.GetDistance(), c.query.Distance(expected), tol);
    const CVec2d atParam = curve.GetPoint(mindist.GetParam());
    EXPECT_NEAR(atParam.x, expected.x, tol);
    EXPECT_NEAR(atParam.y, expected.y, tol);
    if (bounded) {
      EXPECT_TRUE(curve.Range().Contains(mindist.GetParam(), 1e-12));
    }
  }
}

TEST(Curve2dMindist, LineClampsToItsEndsOnlyWhenBounded) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const Case cases[] = {
      {{5, 3}, {5, 0}, {5, 0}},
      {{-4, 3}, {0, 0}, {-4, 0}},
      {{13, -4}, {10, 0}, {13, 0}},
      {{2, 0}, {2, 0}, {2, 0}},
      {{10, 0}, {10, 0}, {10, 0}},
  };
  for (const Case& c : cases) expectNearest(line, c);

  // A range that does not start at the base point.
  const CLine2d shifted(CVec2d(1, 1), CVec2d(0, 2), {-1, 1});
  expectNearest(shifted, {{5, -3}, {1, 0}, {1, -3}});
  expectNearest(shifted, {{-2, 1.5}, {1, 1.5}, {1, 1.5}});
}

TEST(Curve2dMindist, ArcClampsToTheNearerEndOnlyWhenBounded) {
  const double r = std::sqrt(2.0);
  const CArc2d ccw(CVec2d(0, 0), 2, 0, kPi / 2, 1);  // (2, 0) to (0, 2)
  const Case ccwCases[] = {
      {{3, 3}, {r, r}, {r, r}},
      {{1, 0}, {2, 0}, {2, 0}},                   // inside the circle, at the start angle
      {{0, -3}, {2, 0}, {0, -2}},                 // behind the start
      {{-3, 0.1}, {0, 2}, {-3 / std::hypot(3, 0.1) * 2, 0.1 / std::hypot(3, 0.1) * 2}},
      {{0, 5}, {0, 2}, {0, 2}},
  };
  for (const Case& c : ccwCases) expectNearest(ccw, c);

  const CArc2d cw(CVec2d(0, 0), 1, kPi / 2, 0, -1);  // (0, 1) clockwise to (1, 0)
  const double h = std::sqrt(0.5);
  expectNearest(cw, {{2, 2}, {h, h}, {h, h}});
  expectNearest(cw, {{-1, 0.2}, {0, 1}, {-1 / std::hypot(1, 0.2), 0.2 / std::hypot(1, 0.2)}});
  expectNearest(cw, {{0.2, -1}, {1, 0}, {0.2 / std::hypot(1, 0.2), -1 / std::hypot(1, 0.2)}});
}

TEST(Curve2dMindist, UnboundedArcParameterIsTheRepresentativeNearestTheRange) {
  const CArc2d arc(CVec2d(0, 0), 2, 0, kPi / 2, 1);  // range length π
  CCurve2dMindist mindist(&arc, false);
  mindist.SetQueryPoint({0, -3});  // a quarter turn before the start
  EXPECT_NEAR(mindist.GetParam(), arc.StartT() - kPi, 1e-9);
  mindist.SetQueryPoint({-3, 0.01});  // just short of half a turn past the start
  EXPECT_GT(mindist.GetParam(), arc.EndT());
  EXPECT_LT(mindist.GetParam(), arc.StartT() + 2 * kPi);
}

TEST(Curve2dMindist, FullCircleAndCentre) {
  const CArc2d circle(CVec2d(1, 1), 1, 0, 2 * kPi, 1);
  expectNearest(circle, {{1, -4}, {1, 0}, {1, 0}});
  CCurve2dMindist mindist(&circle, true);
  mindist.SetQueryPoint({1, 1});  // every point is as near
  EXPECT_NEAR(mindist.GetDistance(), 1, 1e-12);
}

TEST(Curve2dMindist, DerivativeAtTheNearestPoint) {
  const CArc2d arc(CVec2d(0, 0), 2, 0, kPi / 2, 1);
  CCurve2dMindist mindist(&arc, true);
  mindist.SetQueryPoint({3, 3});
  CVec2d point, der;
  ASSERT_TRUE(mindist.GetPointOnCurve(point, der));
  EXPECT_NEAR(der.Dot(point), 0, 1e-9);  // tangent to the circle
  EXPECT_GT(point.Cross(der), 0);         // turning counter-clockwise
  EXPECT_NEAR(der.Length(), 1, 1e-9);     // parameter is length
}

TEST(Curve2dMindist, OtherKindsUseTheirNearestParameter) {
  const testcurves::CBentCurve bent(0.01, 0, 10);
  // The fixture's own nearest parameter is good to about 1e-8.
  const CVec2d top = bent.GetPoint(5);
  expectNearest(bent, {{5, 2}, top, top}, 1e-7);
  expectNearest(bent, {{-3, -4}, {0, 0}, bent.GetPoint(bent.GetNearestT({-3, -4}))}, 1e-7);
  expectNearest(bent, {{14, 0}, {10, 0}, bent.GetPoint(bent.GetNearestT({14, 0}))}, 1e-7);
}

TEST(Curve2dMindist, EllipseBoundedTakesTheNearerEnd) {
  const kora::CEllipse2d quarter(CVec2d(0, 0), CVec2d(1, 0), 2, 1, 0, kPi / 2);  // (2, 0) to (0, 1)
  const CVec2d query(3, -2);  // nearest the ellipse below its first axis
  CCurve2dMindist bounded(&quarter, true), unbounded(&quarter, false);
  bounded.SetQueryPoint(query);
  unbounded.SetQueryPoint(query);
  EXPECT_NEAR(bounded.GetPoint().Distance({2, 0}), 0, 1e-9);
  const CVec2d q = unbounded.GetPoint();
  EXPECT_NEAR(q.x * q.x / 4 + q.y * q.y, 1, 1e-9);  // on the ellipse
  EXPECT_LT(q.y, 0);
  EXPECT_LT(unbounded.GetDistance(), bounded.GetDistance());
}

TEST(Curve2dMindist, NullCurveGivesNaN) {
  CCurve2dMindist mindist(nullptr, true);
  mindist.SetQueryPoint({1, 1});
  EXPECT_TRUE(std::isnan(mindist.GetDistance()));
  EXPECT_TRUE(std::isnan(mindist.GetParam()));
  CVec2d point(7, 7), der(7, 7);
  EXPECT_FALSE(mindist.GetPointOnCurve(point, der));
  EXPECT_EQ(point, CVec2d(7, 7));
}

}  // namespace
