#include <gtest/gtest.h>

#include <cmath>
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "tova/Offset2d.h"

namespace {

using kora::CArc2d;
using kora::CCurve2d;
using kora::CEllipse2d;
using kora::CLine2d;
using kora::CNurbsCurve2d;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::kPi;

// A quadratic spline along the x axis (its control points in a row).
CNurbsCurve2d* StraightSpline() {
  return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {5, 0}, {10, 0}});
}

// A quadratic spline arching up from (0,0) to (10,0), turning clockwise.
CNurbsCurve2d* BentSpline() {
  return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {5, 5}, {10, 0}});
}

TEST(OffsetCurveKinds, KindsAndRadiusBounds) {
  const struct {
    const char* name;
    CCurve2d* curve;
    bool nurbsOrEllipse;
    double bound;
  } cases[] = {
      {"line", new CLine2d({0, 0}, {10, 0}), false, 1e10},
      {"arc", new CArc2d({1, 1}, 2.5, 0, kPi / 2), false, 2.5},
      {"clockwise arc", new CArc2d({1, 1}, 2.5, kPi / 2, 0, -1), false, 2.5},
      // Radius of curvature at eccentric angle θ: (a²sin²θ + b²cos²θ)^1.5 / ab,
      // b²/a = 1 at the ends of the major axis, a²/b = 8 at the minor.
      {"full ellipse", new CEllipse2d({0, 0}, {1, 0}, 4, 2, 0, 2 * kPi), true, 1},
      // The tightest sample is the first, not the last.
      {"quarter ellipse from the major axis", new CEllipse2d({0, 0}, {1, 0}, 4, 2, 0, kPi / 2), true, 1},
      {"ellipse round the minor axis end", new CEllipse2d({0, 0}, {1, 0}, 4, 2, kPi / 4, 3 * kPi / 4), true,
       std::pow(10, 1.5) / 8},
      {"straight spline", StraightSpline(), true, 2147483647.0},
      // y = x − x²/10: radius 5 at the vertex, the middle sample.
      {"bent spline", BentSpline(), true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CCurve2d> curve(c.curve);
    EXPECT_EQ(isNurbsEllipsLine(curve), c.nurbsOrEllipse);
    EXPECT_NEAR(GetOffsetMaxRadius(curve), c.bound, 1e-9 * c.bound);
  }
}

TEST(OffsetCurveKinds, NullAndOtherKinds) {
  EXPECT_FALSE(isNurbsEllipsLine(nullptr));
  EXPECT_EQ(offsetNurbsEllipsLine(nullptr, 1), nullptr);
  EXPECT_EQ(GetOffsetMaxRadius(nullptr), 0);
}

TEST(OffsetCurveKinds, EllipseOffsetStaysAtTheDistance) {
  CRefPtr<CEllipse2d> ellipse(new CEllipse2d({0, 0}, {1, 0}, 4, 2, 0, kPi));
  for (double d : {0.5, -1.5}) {
    SCOPED_TRACE(d);
    CRefPtr<CCurve2d> offset(offsetNurbsEllipsLine(ellipse, d));
    ASSERT_TRUE(offset);
    for (int k = 0; k <= 8; ++k) {
      const double t = offset->StartT() + k * (offset->EndT() - offset->StartT()) / 8;
      const CVec2d p = offset->GetPoint(t);
      EXPECT_NEAR(ellipse->GetPerpPt(p).Distance(p), std::fabs(d), 1e-5);
    }
  }
  // Bending tighter than the distance (radius 1 at the major axis ends) cusps.
  EXPECT_EQ(offsetNurbsEllipsLine(ellipse, 1.5), nullptr);
}

}  // namespace
