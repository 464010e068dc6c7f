#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/Body.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

CRefPtr<CBody> Wall(const CCurve2d& axis, double left, double thickness, double lean, double b0, double t0, double b1,
                    double t1) {
  return CRefPtr<CBody>(GArchiBodyBuilder(true).WallBody(&axis, left, thickness, lean, b0, t0, b1, t1));
}

TEST(WallBody, StraightWallFillsTheBandLeftOfTheAxis) {
  const CLine2d axis({0, 0}, {10, 0});
  CRefPtr<CBody> wall = Wall(axis, 0.3, 0.2, 0, 0, 3, 0, 3);
  ASSERT_TRUE(wall);
  EXPECT_TRUE(wall->IsValid());
  EXPECT_NEAR(wall->Volume(), 10 * 0.2 * 3, 1e-9);
  EXPECT_TRUE(test::BoxNear(wall->Box(), CBox3d(0, 0.1, 0, 10, 0.3, 3), 1e-9));
  // Centred and wholly on the right.
  CRefPtr<CBody> centred = Wall(axis, 0.1, 0.2, 0, 0, 3, 0, 3);
  ASSERT_TRUE(centred);
  EXPECT_TRUE(test::BoxNear(centred->Box(), CBox3d(0, -0.1, 0, 10, 0.1, 3), 1e-9));
  CRefPtr<CBody> right = Wall(axis, 0, 0.2, 0, 0, 3, 0, 3);
  ASSERT_TRUE(right);
  EXPECT_TRUE(test::BoxNear(right->Box(), CBox3d(0, -0.2, 0, 10, 0, 3), 1e-9));
}

TEST(WallBody, BottomAndTopRunLinearlyFromStartToEnd) {
  const CLine2d axis({0, 0}, {10, 0});
  CRefPtr<CBody> wall = Wall(axis, 0.2, 0.2, 0, 1, 3, 0, 5);
  ASSERT_TRUE(wall);
  EXPECT_TRUE(wall->IsValid());
  // A trapezoid in elevation: the mean of the end heights times length and thickness.
  EXPECT_NEAR(wall->Volume(), 10 * 0.2 * ((3 - 1) + (5 - 0)) / 2, 1e-9);
  EXPECT_TRUE(test::BoxNear(wall->Box(), CBox3d(0, 0, 0, 10, 0.2, 5), 1e-5));
}

TEST(WallBody, LeanShiftsEachHeightToTheLeft) {
  const CLine2d axis({0, 0}, {10, 0});
  const double lean = 0.2, shift = std::tan(lean);
  // A shear: the volume stays, the box moves by z·tan(lean).
  CRefPtr<CBody> wall = Wall(axis, 0.3, 0.2, lean, 1, 3, 1, 3);
  ASSERT_TRUE(wall);
  EXPECT_TRUE(wall->IsValid());
  EXPECT_NEAR(wall->Volume(), 10 * 0.2 * 2, 1e-9);
  EXPECT_TRUE(test::BoxNear(wall->Box(), CBox3d(0, 0.1 + shift, 1, 10, 0.3 + 3 * shift, 3), 1e-5));
  CRefPtr<CBody> back = Wall(axis, 0.3, 0.2, -lean, 1, 3, 1, 3);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->Box().min.y, 0.1 - 3 * shift, 1e-5);
}

TEST(WallBody, ArcWalls) {
  const double quarter = kPi / 2;
  const CArc2d arc({0, 0}, 5, 0, quarter, 1);
  // Left of a counter-clockwise arc is inward: the band spans radii 4.9 to 5.1.
  const double area = quarter / 2 * (5.1 * 5.1 - 4.9 * 4.9);
  CRefPtr<CBody> upright = Wall(arc, 0.1, 0.2, 0, 0, 3, 0, 3);
  ASSERT_TRUE(upright);
  EXPECT_TRUE(upright->IsValid());
  EXPECT_NEAR(upright->Volume(), area * 3, 1e-9);
  EXPECT_TRUE(test::BoxNear(upright->Box(), CBox3d(0, 0, 0, 5.1, 5.1, 3), 1e-7));

  // Heights linear in the angle: the band's area times the mean height.
  CRefPtr<CBody> sloped = Wall(arc, 0.1, 0.2, 0, 0, 3, 1, 6);
  ASSERT_TRUE(sloped);
  EXPECT_TRUE(sloped->IsValid());
  EXPECT_NEAR(sloped->Volume(), area * (3 + 5) / 2, 1e-6);
  EXPECT_NEAR(sloped->Box().max.z, 6, 1e-5);

  // Leaning inward the band shrinks with height: area(z) = angle·T·(5 − z·tan).
  const double lean = 0.1, tau = std::tan(lean), h = 3;
  CRefPtr<CBody> leaning = Wall(arc, 0.1, 0.2, lean, 0, h, 0, h);
  ASSERT_TRUE(leaning);
  EXPECT_TRUE(leaning->IsValid());
  EXPECT_NEAR(leaning->Volume(), quarter * 0.2 * (5 * h - tau * h * h / 2), 1e-6);
  EXPECT_NEAR(leaning->Box().max.x, 5.1, 1e-6);

  // A clockwise arc's left is outward.
  const CArc2d clockwise({0, 0}, 5, quarter, 0, -1);
  CRefPtr<CBody> outward = Wall(clockwise, 0.2, 0.2, 0, 0, 1, 0, 1);
  ASSERT_TRUE(outward);
  EXPECT_NEAR(outward->Box().max.x, 5.2, 1e-7);
}

TEST(WallBody, ClosedAxesMakeRings) {
  const CArc2d circle({0, 0}, 5, 0, 2 * kPi, 1);
  const double ring = kPi * (5.1 * 5.1 - 4.9 * 4.9);
  CRefPtr<CBody> upright = Wall(circle, 0.1, 0.2, 0, 0, 3, 0, 3);
  ASSERT_TRUE(upright);
  EXPECT_TRUE(upright->IsValid());
  EXPECT_NEAR(upright->Volume(), ring * 3, 1e-9);
  EXPECT_TRUE(test::BoxNear(upright->Box(), CBox3d(-5.1, -5.1, 0, 5.1, 5.1, 3), 1e-7));
  const CArc2d clockwise({0, 0}, 5, 2 * kPi, 0, -1);
  CRefPtr<CBody> reversed = Wall(clockwise, 0.1, 0.2, 0, 0, 3, 0, 3);
  ASSERT_TRUE(reversed);
  EXPECT_NEAR(reversed->Volume(), ring * 3, 1e-9);
  // Leaning inward all round: a ring of cones.
  const double tau = std::tan(0.1);
  CRefPtr<CBody> leaning = Wall(circle, 0.1, 0.2, 0.1, 0, 3, 0, 3);
  ASSERT_TRUE(leaning);
  EXPECT_TRUE(leaning->IsValid());
  EXPECT_NEAR(leaning->Volume(), 2 * kPi * 0.2 * (5 * 3 - tau * 9 / 2), 1e-5);
  // A top rising once round would meet itself in a step.
  EXPECT_FALSE(Wall(circle, 0.1, 0.2, 0, 0, 3, 0, 4));
}

TEST(WallBody, OtherAxisKindsAreSampled) {
  const CEllipse2d axis({0, 0}, {1, 0}, 6, 4, 0, kPi / 2);
  CRefPtr<CBody> wall = Wall(axis, 0.1, 0.2, 0, 0, 2, 0, 2);
  ASSERT_TRUE(wall);
  EXPECT_TRUE(wall->IsValid());
  // A centred band's area is the axis length times the thickness.
  EXPECT_NEAR(wall->Volume(), axis.Length() * 0.2 * 2, 1e-4);
}

TEST(WallBody, BadInputGivesNull) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CLine2d axis({0, 0}, {10, 0}), point({1, 1}, {1, 1});
  const CArc2d arc({0, 0}, 1, 0, 1, 1);
  struct Case {
    const CCurve2d* axis;
    double left, thickness, lean, b0, t0, b1, t1;
  };
  const Case cases[] = {
      {nullptr, 0.1, 0.2, 0, 0, 3, 0, 3},  {&point, 0.1, 0.2, 0, 0, 3, 0, 3},  {&axis, 0.1, 0, 0, 0, 3, 0, 3},
      {&axis, 0.1, -0.2, 0, 0, 3, 0, 3},   {&axis, 0.1, 0.2, 0, 3, 3, 0, 3},   {&axis, 0.1, 0.2, 0, 0, 3, 4, 3},
      {&axis, nan, 0.2, 0, 0, 3, 0, 3},    {&axis, 0.1, 0.2, nan, 0, 3, 0, 3}, {&axis, 0.1, 0.2, 0, 0, 1e300, 0, 3},
      {&axis, 0.1, 0.2, kPi / 2, 0, 3, 0, 3},
      // The inner side of the arc past its centre, upright and leaning.
      {&arc, 1.5, 0.2, 0, 0, 3, 0, 3},     {&arc, 0.5, 0.2, 0.3, 0, 3, 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GArchiBodyBuilder(true).WallBody(c.axis, c.left, c.thickness, c.lean, c.b0, c.t0, c.b1, c.t1), nullptr)
        << c.left << " " << c.thickness << " " << c.lean << " " << c.b0 << " " << c.t0 << " " << c.b1 << " " << c.t1;
}

}  // namespace
}  // namespace kora
