#include <gtest/gtest.h>

#include <cmath>

#include "earthwork/EarthworkFixtures.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "tova/EdgeSlopeSections.h"

using namespace earthwork_testing;
using kora::kPi;
using Param = TovaEdgeSlopeBuilder::ShapeParam;

namespace {

// ∫ height(x) · perimeter(x) dx for a berm of width w at depth H and a slope
// of run r, where the perimeter at distance x is p0 − k·x.
double UnderRamp(double p0, double k, double w, double H, double r) {
  const double berm = H * (p0 * w - k * w * w / 2);
  // ∫_w^{w+r} H (1 − (x − w)/r)(p0 − k x) dx
  const double slope = H * (p0 * r / 2 - k * (w * r / 2 + r * r / 6));
  return berm + slope;
}

TEST(InnerSlopeSection, EqualSlopesRoundAConvexPitMeetAtTheMitres) {
  const double L = 30000, w = 1500, h = 4000, m = 1.5;
  Pit pit(Box2d(0, 0, L, L));
  std::vector<TovaEdgeSlopeInnerSlopeSection*> slopes;
  for (int i = 0; i < 4; ++i) slopes.push_back(pit.add(i, new TovaEdgeSlopeInnerSlopeSection(false, false, w, h, std::atan(1 / m))));
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());
  const double expected = UnderRamp(4 * L, 8, w, h, h * m);
  EXPECT_NEAR(body->Volume(), expected, 1e-6 * expected);
  // Each slope alone ends along its neighbours' lines (a prism of its profile); the cache hands out the same body.
  CRefPtr<CBody> first = slopes[0]->createBody(true);
  EXPECT_EQ(first.get(), slopes[0]->createBody(true).get());
  EXPECT_NEAR(first->Volume(), (w * h + h * h * m / 2) * L, 1e-6 * expected);
  EXPECT_NEAR(slopes[0]->offsetDist(), w + h * m, 1e-9);
  EXPECT_EQ(slopes[0]->createBody(false), nullptr);
}

TEST(InnerSlopeSection, CircularPitKeepsItsConesAndPappusVolume) {
  const double R = 20000, w = 1000, h = 3000;
  CRefPtr<CPolygon> circle = kora::testing::PolygonOf({kora::testing::Circle({0, 0}, R)});
  Pit pit(circle);
  for (int i = 0; i < 2; ++i) pit.add(i, new TovaEdgeSlopeInnerSlopeSection(false, false, w, h, kPi / 4));
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());
  // Revolved about the centre: perimeter 2π(R − x).
  const double expected = UnderRamp(2 * kPi * R, 2 * kPi, w, h, h);
  EXPECT_NEAR(body->Volume(), expected, 1e-4 * expected);
  // Cones and cylinders, not facets: a handful of faces.
  EXPECT_LE(body->FaceCount(), 12);
}

TEST(InnerSlopeSection, ReentrantCornerTrimsBothSlopes) {
  // An L-shaped pit: the corner at (20000, 10000) turns right seen along the loop.
  CRefPtr<CPolygon> outline = kora::testing::PolygonOf({kora::testing::PolylineLoop(
      {{0, 0}, {30000, 0}, {30000, 10000}, {20000, 10000}, {20000, 30000}, {0, 30000}})});
  Pit pit(outline);
  std::vector<TovaEdgeSlopeInnerSlopeSection*> slopes;
  for (int i = 0; i < 6; ++i) slopes.push_back(pit.add(i, new TovaEdgeSlopeInnerSlopeSection(false, false, 1000, 3000, kPi / 4)));
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());
  // Bounded by the ramps of the two rectangles the L is made of, counted once and twice.
  const double a = UnderRamp(2 * (30000 + 10000), 8, 1000, 3000, 3000);
  EXPECT_GT(body->Volume(), a);
  EXPECT_LT(body->Volume(), a + UnderRamp(2 * (20000 + 30000), 8, 1000, 3000, 3000));
  EXPECT_TRUE(slopes[2]->createTrimBody(3000));
}

TEST(InnerSlopeSection, UnequalHeightsAddCornerBodiesAndBadFiguresBuildNothing) {
  const double L = 30000;
  Pit pit(Box2d(0, 0, L, L));
  pit.add(0, new TovaEdgeSlopeInnerSlopeSection(false, false, 1000, 3000, kPi / 4));
  pit.add(1, new TovaEdgeSlopeInnerSlopeSection(false, false, 1000, 5000, kPi / 4));
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());

  for (auto [w, h, a] : {std::tuple{0.0, 3000.0, kPi / 2}, {1000.0, 0.0, kPi / 4}, {NAN, 3000.0, kPi / 4},
                         {-5.0, 3000.0, kPi / 4}, {1000.0, 3000.0, 2.0}, {L * 2, 3000.0, kPi / 4}}) {
    Pit bad(Box2d(0, 0, L, L));
    auto* s = bad.add(0, new TovaEdgeSlopeInnerSlopeSection(false, false, w, h, a));
    bad.add(1, new TovaEdgeSlopeInnerSlopeSection(false, false, 1000, 3000, kPi / 4));
    CRefPtr<CBody> rest = bad.run();
    if (!(w > L)) {
      EXPECT_EQ(s->createBody(true), nullptr) << w << " " << h << " " << a;
    }
    // The other edge is still built.
    ASSERT_TRUE(rest) << w << " " << h << " " << a;
    EXPECT_TRUE(rest->IsValid());
  }
}

CRefPtr<CPolygon> Rect(double x0, double y0, double x1, double y1) { return Box2d(x0, y0, x1, y1); }

TEST(ProfileSections, SubtractRemovesWhatAnotherEdgeAdded) {
  const double L = 20000;
  Pit pit(Box2d(0, 0, L, L));
  // A bund 2 m wide and 1 m high along the bottom edge, added; a trench 4 m wide and 2 m deep across the
  // left edge, removed: it cuts the bund's end.
  pit.add(0, new TovaEdgeSlopeAddSection(Rect(0, 0, 2000, 1000), nullptr, nullptr, true, true, false, false));
  auto* trench = pit.add(3, new TovaEdgeSlopeSubSection(Rect(0, -500, 4000, 1500), nullptr, nullptr, true, true, false, false));
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());
  EXPECT_NEAR(body->Volume(), 2000.0 * 1000 * (L - 4000), 1e-6 * body->Volume());
  EXPECT_EQ(trench->createBody(true), nullptr);
  EXPECT_NEAR(trench->width(), 4000, 1e-9);
}

TEST(ProfileSections, LimitEndsAProfileAndAddPartnersTrimAtTurns) {
  const double L = 20000;
  Pit pit(Box2d(0, 0, L, L));
  auto* bund = pit.add(0, new TovaEdgeSlopeAddSection(Rect(0, 0, 2000, 1000), nullptr, Rect(0, 0, 2000, 1000), true,
                                                       true, true, false));
  pit.add(1, new TovaEdgeSlopeAddSection(Rect(0, 0, 2000, 1000), nullptr, Rect(0, 0, 2000, 1000), true, true, true, false));
  pit.add(3, new TovaEdgeSlopeLimitSection(true, 5000));
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());
  EXPECT_TRUE(bund->createRightTrimBody());
  EXPECT_EQ(bund->createLeftTrimBody(), nullptr);
  // Null answers of the kinds that build nothing.
  TovaEdgeSlopeLimitSection limit(true, 1);
  EXPECT_EQ(limit.createBody(true), nullptr);
  EXPECT_EQ(limit.createBody(false), nullptr);
  TovaEdgeSlopeSubSection lone(nullptr, nullptr, nullptr, true, true, false, false);
  EXPECT_EQ(lone.createBody(false), nullptr);
}

}  // namespace

namespace {

TEST(ExtendSection, NeighbourSlopesReachIntoTheExtension) {
  const double L = 30000, e = 2000, w = 1000, h = 3000;
  auto build = [&](bool extended, TovaEdgeSlopeExtendSection** out) {
    auto pit = std::make_unique<Pit>(Box2d(0, 0, L, L));
    if (extended) *out = pit->add(0, new TovaEdgeSlopeExtendSection(false, e, kPi / 4, Box2d(0, -e, L, 0), 0, 0));
    pit->add(1, new TovaEdgeSlopeInnerSlopeSection(false, true, w, h, kPi / 4));
    pit->add(3, new TovaEdgeSlopeInnerSlopeSection(false, true, w, h, kPi / 4));
    CRefPtr<CBody> body = pit->run();
    return std::make_pair(std::move(pit), body);
  };
  TovaEdgeSlopeExtendSection* extend = nullptr;
  auto [plainPit, plain] = build(false, nullptr);
  auto [extendedPit, extended] = build(true, &extend);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(extended);
  EXPECT_TRUE(extended->IsValid());
  EXPECT_EQ(extend->createBody(true), nullptr);
  EXPECT_EQ(extend->createBody(false), nullptr);
  EXPECT_NEAR(extend->getExtendDist(true), -e, 1e-9);
  // The slopes run on into the extension band: at most the band's share of both prisms more.
  EXPECT_GT(extended->Volume(), plain->Volume());
  EXPECT_LT(extended->Volume(), plain->Volume() + 2 * e * (w * h + h * h / 2));
  EXPECT_GE(extended->Box().min.y, -e - 1e-6);
  // Without a twin on the slope polygon there is no extension.
  Pit lone(Box2d(0, 0, L, L));
  auto* stray = lone.add(0, new TovaEdgeSlopeExtendSection(false, e, kPi / 4, Box2d(5 * L, 0, 6 * L, L), 0, 0));
  lone.add(1, new TovaEdgeSlopeInnerSlopeSection(false, true, w, h, kPi / 4));
  EXPECT_TRUE(lone.run());
  EXPECT_EQ(stray->extendDist(), 0);
}

}  // namespace
