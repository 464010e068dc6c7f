/*
 * Tests how two plane curves meet once they are prolonged past their ends, a line along its
 * carrier and an arc round its circle. A table runs each pair through extIntersect with both
 * prolonged, then hands the same vector to firstExtIntersect, which prolongs only the first.
 * Further tests cover the form with two point outputs and limitExtIntersect, which picks one point
 * by a reference. Outputs start at marker values, so that appending, clearing and leaving alone
 * can be told apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "tova/IntersectFunc2d.h"

using namespace kora;
using F = TovaIntersectFunc2d;

namespace {

using kora::kPi;

struct ExtCase {
  std::string name;
  CRefPtr<CCurve2d> a, b;
  TovaIntersectType both;   // both prolonged
  TovaIntersectType first;  // only a prolonged
};

}  // namespace

TEST(IntersectExtended, ResultsWithEachCurveProlonged) {
  // The two short arcs lie near (1, 0) and (0, 0), but their circles meet at (0.5, ±√3/2), 60°
  // round the first, so prolonging one alone finds nothing. The half circle from −π/2 to π/2 has x
  // ≥ 0, so the line meets it at x = 1 only; x = −1 needs the whole circle.
  const ExtCase cases[] = {
      {"carriers cross beyond both", new CLine2d({0, 0}, {1, 0}), new CLine2d({3, 1}, {3, 2}), IntersectOnePoint,
       IntersectNone},
      {"a reaches b", new CLine2d({0, 0}, {1, 0}), new CLine2d({3, -1}, {3, 1}), IntersectOnePoint,
       IntersectOnePoint},
      {"parallel", new CLine2d({0, 0}, {1, 0}), new CLine2d({0, 1}, {1, 1}), IntersectNone, IntersectNone},
      {"collinear apart", new CLine2d({0, 0}, {1, 0}), new CLine2d({3, 0}, {4, 0}), IntersectOverlap,
       IntersectOverlap},
      {"line toward a circle", new CLine2d({-5, 0}, {-4, 0}), new CArc2d({0, 0}, 1, 0, 2 * kPi), IntersectTwoPoints,
       IntersectTwoPoints},
      {"line toward an arc's far side", new CLine2d({-5, 0}, {-4, 0}), new CArc2d({0, 0}, 1, -kPi / 2, kPi / 2),
       IntersectTwoPoints, IntersectOnePoint},
      {"arcs of two circles", new CArc2d({0, 0}, 1, 0, 0.1), new CArc2d({1, 0}, 1, kPi - 0.1, kPi), IntersectTwoPoints,
       IntersectNone},
  };
  for (const ExtCase& c : cases) {
    std::vector<CVec2d> out{{9, 9}};
    const TovaIntersectType both = F::extIntersect(c.a, c.b, out, 1e-6);
    EXPECT_EQ(both, c.both) << c.name;
    if (both == IntersectOnePoint || both == IntersectTwoPoints) {
      // The enum value doubles as the point count: two points after the marker make a size of 3.
      EXPECT_EQ(out.size(), 1u + both) << c.name << ": appended";
    }
    EXPECT_EQ(F::firstExtIntersect(c.a, c.b, out, 1e-6), c.first) << c.name;
    // Unlike extIntersect, this form drops what the vector held, the marker included.
    if (c.first == IntersectNone) {
      EXPECT_TRUE(out.empty()) << c.name << ": cleared";
    }
  }
}

TEST(IntersectExtended, FirstExtIntersectReportsTwoPoints) {
  CRefPtr<CCurve2d> toward(new CLine2d({-5, 0}, {-4, 0})), circle(new CArc2d({0, 0}, 1, 0, 2 * kPi));
  CVec2d p1, p2;
  EXPECT_EQ(F::FirstExtIntersect(toward, circle, p1, p2, 1e-6), IntersectTwoPoints);
  EXPECT_NEAR(p1.x, -1, 1e-9);
  EXPECT_NEAR(p2.x, 1, 1e-9);

  CRefPtr<CCurve2d> a(new CLine2d({0, 0}, {1, 0})), b(new CLine2d({3, -1}, {3, 1}));
  EXPECT_EQ(F::FirstExtIntersect(a, b, p1, p2, 1e-6), IntersectOnePoint);
  EXPECT_NEAR(p1.x, 3, 1e-12);
  // A single point goes to both outputs, so neither keeps a stale value.
  EXPECT_EQ(p1, p2);

  CRefPtr<CCurve2d> along(new CLine2d({3, 0}, {4, 0}));
  EXPECT_EQ(F::FirstExtIntersect(a, along, p1, p2, 1e-6), IntersectOverlap);
  EXPECT_NEAR(p1.x, 3, 1e-9);
  EXPECT_NEAR(p2.x, 4, 1e-9);

  CRefPtr<CCurve2d> parallel(new CLine2d({0, 1}, {1, 1}));
  p1 = p2 = {7, 7};
  EXPECT_EQ(F::FirstExtIntersect(a, parallel, p1, p2, 1e-6), IntersectNone);
  EXPECT_EQ(F::FirstExtIntersect(nullptr, parallel, p1, p2, 1e-6), IntersectNone);
  EXPECT_EQ(p1, CVec2d(7, 7));
  EXPECT_EQ(p2, CVec2d(7, 7));
}

TEST(IntersectExtended, LimitPointNearestTheReference) {
  CRefPtr<CCurve2d> a(new CLine2d({0, 0}, {1, 0})), b(new CLine2d({3, 1}, {3, 2}));
  CVec2d out{7, 7};
  ASSERT_TRUE(F::limitExtIntersect(a, b, {0, 0}, out));
  EXPECT_NEAR(out.x, 3, 1e-12);
  EXPECT_NEAR(out.y, 0, 1e-12);

  CRefPtr<CCurve2d> parallel(new CLine2d({0, 1}, {1, 1}));
  out = {7, 7};
  EXPECT_FALSE(F::limitExtIntersect(a, parallel, {0, 0}, out));
  EXPECT_FALSE(F::limitExtIntersect(a, nullptr, {0, 0}, out));
  EXPECT_EQ(out, CVec2d(7, 7));

  // The arc from 45° to 90° never touches the x axis; its full circle does, at x = 9 and 11. From
  // (20, 0) the nearer is 11, from (0, 0) it is 9.
  CRefPtr<CCurve2d> circle(new CArc2d({10, 0}, 1, kPi / 4, kPi / 2));
  ASSERT_TRUE(F::limitExtIntersect(a, circle, {20, 0}, out));
  EXPECT_NEAR(out.x, 11, 1e-9);
  ASSERT_TRUE(F::limitExtIntersect(a, circle, {0, 0}, out));
  EXPECT_NEAR(out.x, 9, 1e-9);

  // On one carrier: the point of a nearest to ref when b has it too, else b's.
  CRefPtr<CCurve2d> wide(new CLine2d({-5, 0}, {5, 0})), narrow(new CLine2d({1, 0}, {2, 0}));
  // The reference drops onto the carrier at x = 1.5, within [1, 2]; the next one drops at −3, so
  // narrow's nearest end, 1, is taken.
  ASSERT_TRUE(F::limitExtIntersect(wide, narrow, {1.5, 3}, out));
  EXPECT_NEAR(out.x, 1.5, 1e-12);
  ASSERT_TRUE(F::limitExtIntersect(wide, narrow, {-3, 3}, out));
  EXPECT_NEAR(out.x, 1, 1e-12);
}
