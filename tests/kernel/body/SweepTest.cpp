#include <gtest/gtest.h>

#include <limits>

#include "kora/body/BodyBuilder.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/PlaneCurve3d.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A path curve in the world's xy plane.
CRefPtr<CCurve3d> Placed(CCurve2d* curve) {
  return new CPlaneCurve3d(CVec3d(0, 0, 0), CVec3d(1, 0, 0), CVec3d(0, 1, 0), curve);
}

class SweepTest : public ::testing::Test {
 protected:
  GBodyBuilder builder{true, true};
  // Section 1 wide (x from 0 to 1) and 2 high: its centroid lies at x = 0.5.
  CRefPtr<CPolygon> section = test::Rectangle(0, 0, 1, 2);
  const CVec3d up{0, 0, 1};
};

TEST_F(SweepTest, AlongALineIsAnExtrusionOnThePathsLeft) {
  CRefPtr<CCurve3d> line = new CLine3d({0, 0, 0}, {5, 0, 0});
  CRefPtr<CBody> body = builder.SweepBody(section, {line.get()}, up, 0, nullptr);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body->Volume(), 10, 1e-9);
  // Going along +x, the left is +y.
  EXPECT_TRUE(test::BoxNear(body->Box(), CBox3d(0, 0, 0, 5, 1, 2), 1e-9));
}

TEST_F(SweepTest, PositiveSectionXIsWhereAPositiveOffsetMovesThePath) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    CRefPtr<CArc2d> arc = new CArc2d(CVec2d(0, 0), 10, 0, sign * kPi / 2, sign);
    CRefPtr<CCurve3d> path = Placed(arc.get());
    CRefPtr<CBody> body = builder.SweepBody(section, {path.get()}, up, 0, nullptr);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
    // Pappus: the area times the length of the centroid's path.
    const double centroidRadius = 10 - sign * 0.5;
    EXPECT_NEAR(body->Volume(), 2 * (kPi / 2) * centroidRadius, 1e-6);
    for (double d : {0.5, -0.5}) {
      CRefPtr<CCurve2d> moved = arc->Clone();
      ASSERT_TRUE(moved->Offset(d));
      const CVec2d p = moved->GetPoint(0.5 * (moved->StartT() + moved->EndT()));
      EXPECT_EQ(builder.GetPointBodyPosition({p.x, p.y, 1}, body), d > 0 ? 1 : 3);
    }
  }
}

TEST_F(SweepTest, SectionReachingTheArcsCentre) {
  // Sections cut back to the offset range of an arc end exactly at its centre.
  CRefPtr<CPolygon> wide = test::Rectangle(0, 0, 10, 2);
  CRefPtr<CCurve3d> path = Placed(new CArc2d(CVec2d(0, 0), 10, 0, kPi / 2, 1));
  CRefPtr<CBody> body = builder.SweepBody(wide, {path.get()}, up, 0, nullptr);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body->Volume(), 20 * (kPi / 2) * 5, 1e-6);
  // With the up vector turned over, the path's left (seen against it) is outward and y runs down.
  CRefPtr<CBody> flipped = builder.SweepBody(wide, {path.get()}, -up, 0, nullptr);
  ASSERT_TRUE(flipped);
  EXPECT_NEAR(flipped->Volume(), 20 * (kPi / 2) * 15, 1e-6);
  EXPECT_TRUE(test::BoxNear(flipped->Box(), CBox3d(0, 0, -2, 20, 20, 0), 1e-6));
}

TEST_F(SweepTest, HolesAndFrenetFrames) {
  CRefPtr<CPolygon> tube = test::Rectangle(0, 0, 3, 2);
  test::AddPolyline(*tube, {{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}});
  CRefPtr<CArc2d> arc = new CArc2d(CVec2d(0, 0), 10, 0, kPi / 2, 1);
  CRefPtr<CCurve3d> path = Placed(arc.get());
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    CRefPtr<CBody> body = builder.SweepBody(tube, {path.get()}, up, type, nullptr);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
    // Pappus for the outer rectangle less the hole, both centred at x = 1.5.
    EXPECT_NEAR(body->Volume(), (6 - 1) * (kPi / 2) * 8.5, 1e-5);
  }
}

TEST_F(SweepTest, LineAndArcPathFollowsPappus) {
  CRefPtr<CCurve3d> line = new CLine3d({-4, -10, 0}, {0, -10, 0});
  CRefPtr<CArc2d> arc = new CArc2d(CVec2d(0, 0), 10, -kPi / 2, 0, 1);
  CRefPtr<CCurve3d> bend = Placed(arc.get());
  CRefPtr<CBody> body = builder.SweepBody(section, {line.get(), bend.get()}, up, 0, nullptr);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body->Volume(), 2 * (4 + 9.5 * kPi / 2), 1e-6);
}

TEST_F(SweepTest, AroundAFullCircleClosesOnItself) {
  CRefPtr<CCurve3d> ring = Placed(new CArc2d(CVec2d(0, 0), 10, 0, 2 * kPi, 1));
  CRefPtr<CBody> body = builder.SweepBody(section, {ring.get()}, up, 0, nullptr);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body->Volume(), 2 * 2 * kPi * 9.5, 1e-5);
  EXPECT_EQ(builder.GetPointBodyPosition({0, 0, 1}, body), 3);
}

TEST_F(SweepTest, KinkedPathsAreMitred) {
  // A left turn of 90° with the section on the inside: each leg is cut by
  // the mitre where the centroid line turns, 0.5 short of the corner.
  CRefPtr<CCurve3d> a = new CLine3d({0, 0, 0}, {6, 0, 0});
  CRefPtr<CCurve3d> b = new CLine3d({6, 0, 0}, {6, 4, 0});
  CRefPtr<CBody> body = builder.SweepBody(section, {a.get(), b.get()}, up, 0, nullptr);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body->Volume(), 2 * (6 + 4 - 2 * 0.5), 1e-6);
}

TEST_F(SweepTest, SlopedPathKeepsTheSectionUpright) {
  // The path climbs 3 over 4: the section stays vertical, so the body's
  // horizontal slices are the section's width and its volume is that of an
  // oblique prism, area times the horizontal run.
  CRefPtr<CCurve3d> ramp = new CLine3d({0, 0, 0}, {4, 0, 3});
  CRefPtr<CBody> body = builder.SweepBody(section, {ramp.get()}, up, 0, nullptr);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body->Volume(), 2 * 4, 1e-6);
  EXPECT_TRUE(test::BoxNear(body->Box(), CBox3d(0, 0, 0, 4, 1, 5), 1e-6));
}

TEST_F(SweepTest, BadPathsAndSectionsGiveNull) {
  CRefPtr<CCurve3d> line = new CLine3d({0, 0, 0}, {5, 0, 0});
  CRefPtr<CCurve3d> far = new CLine3d({6, 0, 0}, {8, 0, 0});
  CRefPtr<CCurve3d> vertical = new CLine3d({0, 0, 0}, {0, 0, 5});
  CRefPtr<CCurve3d> degenerate = new CLine3d({0, 0, 0}, {0, 0, 0});
  CRefPtr<CCurve3d> tight = Placed(new CArc2d(CVec2d(0, 0), 0.8, 0, kPi / 2, 1));
  CRefPtr<CPolygon> empty = new CPolygon();
  EXPECT_EQ(builder.SweepBody(section, {}, up, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {nullptr}, up, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {degenerate.get()}, up, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {line.get(), far.get()}, up, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {vertical.get()}, up, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {line.get()}, {0, 0, 0}, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {line.get()}, {kNan, 0, 1}, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(section, {line.get()}, up, 7, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(nullptr, {line.get()}, up, 0, nullptr), nullptr);
  EXPECT_EQ(builder.SweepBody(empty, {line.get()}, up, 0, nullptr), nullptr);
  // The section reaches past the centre of an arc it is swept around, alone or after a line.
  EXPECT_EQ(builder.SweepBody(section, {tight.get()}, up, 0, nullptr), nullptr);
  CRefPtr<CCurve3d> lead = new CLine3d({0.8, -3, 0}, {0.8, 0, 0});
  EXPECT_EQ(builder.SweepBody(section, {lead.get(), tight.get()}, up, 0, nullptr), nullptr);
}

TEST(Spiral, RectangleFollowsPappusWhateverTheRise) {
  GBodyBuilder builder(true, true);
  CRefPtr<CPolygon> section = test::Rectangle(0, 0, 2, 0.5);  // centroid 1 out from r0
  for (bool reversed : {false, true}) {
    for (double rise : {0.0, 3.0, -3.0}) {
      SCOPED_TRACE(testing::Message() << reversed << " " << rise);
      CRefPtr<CBody> body = builder.SpiralBody(section, CCoord3d(), 4, 4, kPi / 2, rise, reversed, nullptr);
      ASSERT_TRUE(body);
      EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
      EXPECT_NEAR(body->Volume(), (kPi / 2) * 1.0 * 5, 1e-5 * body->Volume());
      const CBox3d box = body->Box();
      EXPECT_NEAR(box.max.x, 6, 1e-6);
      EXPECT_NEAR(reversed ? box.min.y : box.max.y, reversed ? -6 : 6, 1e-6);
      EXPECT_NEAR(box.min.z, std::min(0.0, rise), 1e-6);
    }
  }
  // Past a full turn, the turns clear each other when the rise per turn exceeds the section.
  CRefPtr<CBody> stair = builder.SpiralBody(section, CCoord3d(), 4, 4, 3 * kPi, 1.5, false, nullptr);
  ASSERT_TRUE(stair);
  EXPECT_NEAR(stair->Volume(), 3 * kPi * 5, 1e-5 * stair->Volume());
  // A widening spiral stays sound.
  CRefPtr<CBody> widening = builder.SpiralBody(section, CCoord3d(), 4, 6, kPi, 2, false, nullptr);
  ASSERT_TRUE(widening);
  EXPECT_TRUE(widening->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(widening->Box().min.x, -8, 1e-2);
}

TEST(Spiral, BadInputGivesNull) {
  GBodyBuilder builder(true, true);
  CRefPtr<CPolygon> section = test::Rectangle(0, 0, 2, 0.5);
  CRefPtr<CPolygon> acrossAxis = test::Rectangle(-5, 0, 1, 0.5);
  CCoord3d zeroAxis;
  zeroAxis.Z = CVec3d();
  EXPECT_EQ(builder.SpiralBody(nullptr, CCoord3d(), 4, 4, 1, 1, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(acrossAxis, CCoord3d(), 4, 4, 1, 1, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, CCoord3d(), -1, 4, 1, 1, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, CCoord3d(), 4, 4, 0, 1, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, CCoord3d(), 4, 4, kNan, 1, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, CCoord3d(), 4, 4, 1, kNan, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, zeroAxis, 4, 4, 1, 1, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, CCoord3d(), 4, 4, 3 * kPi, 0, false, nullptr), nullptr);
  EXPECT_EQ(builder.SpiralBody(section, CCoord3d(), 4, 4, 3 * kPi, 0.4, false, nullptr), nullptr);
}

TEST(Fillet, LoftBetweenSquaresIsAFrustum) {
  GBodyBuilder builder(true, true);
  CRefPtr<CPolygon> bottom = test::Rectangle(-2, -2, 2, 2), top = test::Rectangle(-1, -1, 1, 1);
  CCoord3d topFrame;
  topFrame.O = CVec3d(0, 0, 3);
  CRefPtr<CBody> frustum = builder.FilletBody(CCoord3d(), bottom, topFrame, top);
  ASSERT_TRUE(frustum);
  EXPECT_TRUE(frustum->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(frustum->Volume(), 3.0 / 3 * (16 + 4 + 8), 1e-6);
  // Rounded rectangles keep their rounded edges.
  CRefPtr<CPolygon> roundBottom = test::RoundedRectangle(4, 2, 0.5), roundTop = test::RoundedRectangle(4, 2, 0.5);
  CRefPtr<CBody> column = builder.FilletBody(CCoord3d(), roundBottom, topFrame, roundTop);
  ASSERT_TRUE(column);
  EXPECT_TRUE(column->IsValid(CBody::kFullCheck));
  EXPECT_NEAR(column->Volume(), 3 * (8 - (4 - kPi) * 0.25), 1e-5);
  EXPECT_EQ(builder.FilletBody(CCoord3d(), bottom, topFrame, roundTop), nullptr);
  EXPECT_EQ(builder.FilletBody(CCoord3d(), nullptr, topFrame, top), nullptr);
  CCoord3d nanFrame = topFrame, zeroFrame = topFrame;
  nanFrame.O.z = kNan;
  zeroFrame.Y = CVec3d();
  EXPECT_EQ(builder.FilletBody(CCoord3d(), bottom, nanFrame, top), nullptr);
  EXPECT_EQ(builder.FilletBody(zeroFrame, bottom, topFrame, top), nullptr);
  CCoord3d crossing(CVec3d(0, 0, 0), CVec3d(1, 0, 0), CVec3d(0, 0, 1));  // a vertical plane through the base
  EXPECT_EQ(builder.FilletBody(CCoord3d(), bottom, crossing, top), nullptr);
}

}  // namespace
}  // namespace kora
