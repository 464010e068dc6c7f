#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "earthwork/EarthworkFixtures.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/Face.h"
#include "kora/topology/Loop.h"
#include "kora/values/Pi.h"
#include "tova/EdgeSlopeSections.h"

using namespace earthwork_testing;
using kora::kPi;

namespace {

// A 30 m × 20 m pit bottom with a cut of 3 m rising outward from it: a
// 1 m berm at the bottom, then 1 : 1.5.
constexpr double L1 = 30000, L2 = 20000, kBerm = 1000, kHeight = 3000, kRatio = 1.5;
const double kAngle = std::atan(1 / kRatio);

CRefPtr<CPolygon> Loop(std::vector<CVec2d> points) {
  kora::CLoop* loop = new kora::CLoop(points, true);
  if (loop->ClockSign() == -1) loop->Reverse();
  CRefPtr<CPolygon> polygon = new CPolygon;
  polygon->AddLoop(loop);
  return polygon;
}

// The slope round a counter-clockwise polygon of lines, its corners sharp: at
// height z it reaches r = w + m·z beyond every side, so the plan there is
// the polygon grown by r, less the polygon (P·r + K·r², K the sum of
// tan(turn / 2) over the corners, re-entrant turns counting negative).
double SharpCutVolume(const std::vector<CVec2d>& points, double w, double h, double m) {
  double P = 0, K = 0;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const CVec2d a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    P += a.Distance(b);
    const CVec2d u = (b - a).Normalized(), v = (c - b).Normalized();
    K += std::tan(std::atan2(u.Cross(v), u.Dot(v)) / 2);
  }
  const double sumR = h * (w + h * m / 2);
  const double sumR2 = (std::pow(w + h * m, 3) - std::pow(w, 3)) / (3 * m);
  return P * sumR + K * sumR2;
}

const std::vector<CVec2d> kRectangle = {{0, 0}, {L1, 0}, {L1, L2}, {0, L2}};

double MitredCutVolume(double w, double h, double m) { return SharpCutVolume(kRectangle, w, h, m); }

// How the outside of the rectangle is handed to the four slopes.
enum class Plan { kMitred, kRing, kStrips };

CRefPtr<CPolygon> SlopePlan(Plan plan, int edge) {
  const double R = 40000;
  switch (plan) {
    case Plan::kMitred: {
      const std::vector<std::vector<CVec2d>> parts = {{{-R, -R}, {L1 + R, -R}, {L1, 0}, {0, 0}},
                                                      {{L1, 0}, {L1 + R, -R}, {L1 + R, L2 + R}, {L1, L2}},
                                                      {{L1, L2}, {L1 + R, L2 + R}, {-R, L2 + R}, {0, L2}},
                                                      {{0, L2}, {-R, L2 + R}, {-R, -R}, {0, 0}}};
      return Loop(parts[edge]);
    }
    case Plan::kRing:
      return kora::testing::PolygonOf(
          {kora::testing::Rectangle(-R, -R, L1 + R, L2 + R), kora::testing::Rectangle(0, 0, L1, L2, false)});
    case Plan::kStrips: {
      const std::vector<std::vector<double>> boxes = {
          {0, -R, L1, 0}, {L1, 0, L1 + R, L2}, {0, L2, L1, L2 + R}, {-R, 0, 0, L2}};
      const auto& b = boxes[edge];
      return Box2d(b[0], b[1], b[2], b[3]);
    }
  }
  return nullptr;
}

TovaEdgeSlopeOuterSlopeSection* OuterSlope(Pit& pit, int edge, CRefPtr<CPolygon> slopePoly, double w = kBerm,
                                           double h = kHeight, double a = kAngle) {
  return pit.add(edge, new TovaEdgeSlopeOuterSlopeSection(false, w, a, slopePoly, h, 0, h, 0, h, 0));
}

TEST(OuterSlopeSection, SlopesRoundConvexCornersAreContinuous) {
  const double expected = MitredCutVolume(kBerm, kHeight, kRatio);
  for (Plan plan : {Plan::kMitred, Plan::kRing, Plan::kStrips}) {
    SCOPED_TRACE(static_cast<int>(plan));
    Pit pit(Box2d(0, 0, L1, L2));
    std::vector<TovaEdgeSlopeOuterSlopeSection*> slopes;
    CRefPtr<CPolygon> ring = SlopePlan(Plan::kRing, 0);
    for (int i = 0; i < 4; ++i) slopes.push_back(OuterSlope(pit, i, plan == Plan::kRing ? ring : SlopePlan(plan, i)));
    CRefPtr<CBody> body = pit.run();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid());
    EXPECT_NEAR(body->Volume(), expected, 1e-6 * expected);
    // The pieces: the union is their sum less what two of them share.
    std::vector<CRefPtr<CBody>> pieces;
    double sum = 0;
    for (auto* slope : slopes) {
      CRefPtr<CBody> piece = slope->createBody(true);
      ASSERT_TRUE(piece);
      EXPECT_TRUE(piece->IsValid());
      EXPECT_EQ(piece.get(), slope->createBody(true).get());
      pieces.push_back(piece);
      sum += piece->Volume();
    }
    kora::CBooleanOperate boolean{true, true, true, true};
    double shared = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j)
        if (CRefPtr<CBody> both = boolean.Intersect(pieces[i], pieces[j], nullptr)) shared += both->Volume();
    EXPECT_NEAR(sum - shared, body->Volume(), 1e-6 * expected);
    EXPECT_NEAR(slopes[0]->offsetDist(), -(kBerm + kHeight * kRatio), 1e-9);
    EXPECT_EQ(slopes[0]->createBody(false), nullptr);
  }
}

// The plan outside the polygon, up to well beyond any slope.
CRefPtr<CPolygon> RingAround(const CPolygon& polygon) {
  CRefPtr<CPolygon> ring = kora::testing::PolygonOf({kora::testing::Rectangle(-60000, -60000, 90000, 80000)});
  kora::CLoop* hole = polygon.GetLoop(0)->Clone();
  hole->Reverse();
  ring->AddLoop(hole);
  return ring;
}

TEST(OuterSlopeSection, SlopesRoundReentrantAndConvexCornersGrowTheOutline) {
  std::vector<CVec2d> star;
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * kPi * i / 10, r = i % 2 == 0 ? 34000 : 30000;
    star.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  struct Case {
    std::vector<CVec2d> outline;
    bool top;
  } cases[] = {{{{0, 0}, {L1, 0}, {L1, 12000}, {18000, 12000}, {18000, L2}, {0, L2}}, false}, {star, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outline.size());
    Pit pit(Loop(c.outline));
    CRefPtr<CPolygon> ring = RingAround(*pit.outline);
    for (size_t i = 0; i < c.outline.size(); ++i)
      pit.add(static_cast<int>(i),
              new TovaEdgeSlopeOuterSlopeSection(c.top, kBerm, kAngle, ring, kHeight, 0, kHeight, 0, kHeight, 0));
    CRefPtr<CBody> body = pit.run();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid());
    const double expected = SharpCutVolume(c.outline, kBerm, kHeight, kRatio);
    EXPECT_NEAR(body->Volume(), expected, 1e-6 * expected);
    // A bottom slope stands on the outline plane, a top one hangs from it.
    EXPECT_NEAR(c.top ? body->Box().min.z : body->Box().max.z, c.top ? -kHeight : kHeight, 1e-6);
  }
}

TEST(OuterSlopeSection, ArcsKeepTheirConesAndCylinders) {
  const double R = 15000;
  Pit pit(kora::testing::PolygonOf({kora::testing::Circle({0, 0}, R)}));
  CRefPtr<CPolygon> ring = RingAround(*pit.outline);
  for (int i = 0; i < 2; ++i) OuterSlope(pit, i, ring);
  CRefPtr<CBody> body = pit.run();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsValid());
  // Revolved about the centre: at height z the ring from R to R + r.
  const double sumR = kHeight * (kBerm + kHeight * kRatio / 2);
  const double sumR2 = (std::pow(kBerm + kHeight * kRatio, 3) - std::pow(kBerm, 3)) / (3 * kRatio);
  const double expected = 2 * kPi * R * sumR + kPi * sumR2;
  EXPECT_NEAR(body->Volume(), expected, 1e-6 * expected);
  int curved = 0;
  for (const auto& face : body->GetFaces()) curved += face->IsPlane() ? 0 : 1;
  EXPECT_GE(curved, 2);
  EXPECT_LE(body->FaceCount(), 12);
}

TEST(OuterSlopeSection, LoneSlopesEndSquareInTheirStripOrWrapRoundOpenCorners) {
  const double profile = kBerm * kHeight + kHeight * kHeight * kRatio / 2;
  {
    Pit pit(Box2d(0, 0, L1, L2));
    auto* slope = OuterSlope(pit, 0, SlopePlan(Plan::kStrips, 0));
    CRefPtr<CBody> body = pit.run();
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->Volume(), L1 * profile, 1e-6 * L1 * profile);
    // The wedge beyond the face over the strip.
    CRefPtr<CBody> trim = slope->createTrimBody();
    ASSERT_TRUE(trim);
    EXPECT_TRUE(trim->IsValid());
    EXPECT_NEAR(trim->Volume(), L1 * kHeight * kHeight * kRatio / 2, 1e-6 * L1 * profile);
    EXPECT_EQ(trim.get(), slope->createTrimBody().get());
  }
  {
    // In the ring the slope turns round both ends: more than its strip, less than with square corners.
    Pit pit(Box2d(0, 0, L1, L2));
    OuterSlope(pit, 0, SlopePlan(Plan::kRing, 0));
    CRefPtr<CBody> body = pit.run();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid());
    const double corners = 2 * (kHeight * (kBerm + kHeight * kRatio / 2) * (kBerm + kHeight * kRatio) +
                                (std::pow(kBerm + kHeight * kRatio, 3) - std::pow(kBerm, 3)) / (3 * kRatio));
    EXPECT_GT(body->Volume(), L1 * profile * 1.01);
    EXPECT_LT(body->Volume(), L1 * profile + corners);
    EXPECT_GT(body->Box().max.x, L1 + kBerm);
  }
}

TEST(OuterSlopeSection, GroundRisingAwayFromThePitRaisesTheSlopeToMeetIt) {
  // Level, the ground meets the face at w + h·m; rising at g it meets it
  // further out and higher, where the face and the ground cross.
  const double g = std::atan(0.1);
  for (double ground : {0.0, g}) {
    SCOPED_TRACE(ground);
    Pit pit(Box2d(0, 0, L1, L2));
    auto* slope = pit.add(0, new TovaEdgeSlopeOuterSlopeSection(false, kBerm, kAngle, SlopePlan(Plan::kStrips, 0),
                                                                kHeight, 0, kHeight, ground, kHeight, 0));
    CRefPtr<CBody> body = pit.run();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid());
    const double x = (kHeight + kBerm * std::tan(kAngle)) / (std::tan(kAngle) - std::tan(ground));
    const double top = kHeight + x * std::tan(ground);
    EXPECT_NEAR(-slope->offsetDist(), x, 1e-6);
    EXPECT_NEAR(slope->effectiveHeight(), top, 1e-6);
    EXPECT_NEAR(body->Box().max.z, top, 1e-6);
    // The section (0, 0), (w, 0), (x, top), (0, h) along the side.
    const double area = (kBerm * top + x * kHeight) / 2;
    EXPECT_NEAR(body->Volume(), L1 * area, 1e-6 * L1 * area);
  }
}

TEST(OuterSlopeSection, OutlineOnATiltedPlaneStaysOneValidBody) {
  // The outline's plane tilted by about 6 degrees about its x axis, slopes built along world Z or
  // along the plane's normal: valid bodies, close to the level pit's.
  const double level = MitredCutVolume(kBerm, kHeight, kRatio), t = 0.1;
  for (bool top : {false, true})
    for (bool worldUp : {true, false}) {
      SCOPED_TRACE(testing::Message() << top << worldUp);
      Pit pit(Box2d(0, 0, L1, L2));
      pit.param.coord.Y = CVec3d(0, std::cos(t), std::sin(t));
      pit.param.coord.Z = CVec3d(0, -std::sin(t), std::cos(t));
      pit.param.useWorldUp = worldUp;
      for (int i = 0; i < 4; ++i)
        pit.add(i, new TovaEdgeSlopeOuterSlopeSection(top, kBerm, kAngle, SlopePlan(Plan::kStrips, i), kHeight, 0,
                                                      kHeight, 0, kHeight, 0));
      CRefPtr<CBody> body = pit.run();
      ASSERT_TRUE(body);
      EXPECT_TRUE(body->IsValid());
      EXPECT_NEAR(body->Volume(), level, 0.03 * level);
    }
}

TEST(OuterSlopeSection, DegenerateFiguresBuildNothingAndLeaveTheirNeighbours) {
  // Edge 0 takes the case; its neighbours are sound, each in its strip.
  auto run = [](TovaEdgeSlopeOuterSlopeSection* first, CRefPtr<CBody>* own) {
    Pit pit(Box2d(0, 0, L1, L2));
    if (first) pit.add(0, first);
    std::vector<TovaEdgeSlopeOuterSlopeSection*> others;
    for (int i : {1, 3}) others.push_back(OuterSlope(pit, i, SlopePlan(Plan::kStrips, i)));
    CRefPtr<CBody> body = pit.run();
    for (auto* other : others) EXPECT_TRUE(other->createBody(true));
    if (own && first) *own = first->createBody(true);
    return body;
  };
  const CRefPtr<CBody> without = run(nullptr, nullptr);
  ASSERT_TRUE(without);
  const double reference = without->Volume();
  auto strip = [] { return SlopePlan(Plan::kStrips, 0); };
  const double h = kHeight;
  // Unusable figures: the section is nobody's partner, so the run is the one without it.
  struct Bad {
    double w, a, h, midAngle;
  } bad[] = {{NAN, kAngle, h, 0},       {-500, kAngle, h, 0},    {kBerm, 2.0, h, 0},   {kBerm, NAN, h, 0},
             {kBerm, kAngle, -h, 0},    {kBerm, kAngle, INFINITY, 0}, {kBerm, 0, h, 0}, {kBerm, kAngle, h, kAngle}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(testing::Message() << b.w << " " << b.a << " " << b.h << " " << b.midAngle);
    CRefPtr<CBody> own;
    CRefPtr<CBody> body =
        run(new TovaEdgeSlopeOuterSlopeSection(false, b.w, b.a, strip(), b.h, 0, b.h, b.midAngle, b.h, 0), &own);
    EXPECT_EQ(own, nullptr);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsValid());
    EXPECT_NEAR(body->Volume(), reference, 1e-9 * reference);
  }
  // Alone, sound figures that build nothing: no height, a wall without berm (next to a partner's
  // slope it would build their corner), a slope polygon away from the coedge.
  for (auto* nothing : {new TovaEdgeSlopeOuterSlopeSection(false, kBerm, kAngle, strip(), 0, 0, 0, 0, 0, 0),
                        new TovaEdgeSlopeOuterSlopeSection(false, 0, kPi / 2, strip(), h, 0, h, 0, h, 0),
                        new TovaEdgeSlopeOuterSlopeSection(false, kBerm, kAngle, Box2d(0, -9000, L1, -5000), h, 0, h,
                                                           0, h, 0)}) {
    Pit pit(Box2d(0, 0, L1, L2));
    pit.add(0, nothing);
    EXPECT_EQ(pit.run(), nullptr);
    EXPECT_EQ(nothing->createBody(true), nullptr);
  }
  // A vertical cut behind a berm: the berm block alone.
  Pit pit(Box2d(0, 0, L1, L2));
  OuterSlope(pit, 0, strip(), 2000, h, kPi / 2);
  CRefPtr<CBody> block = pit.run();
  ASSERT_TRUE(block);
  EXPECT_NEAR(block->Volume(), L1 * 2000 * h, 1e-6 * L1 * 2000 * h);
}

TEST(OuterPlaceSection, BuildsNothingAndSparesItsSlopeFromARemovedProfile) {
  const double w = 1000, h = 4000;
  auto run = [&](bool placed, CRefPtr<CBody>* trim) {
    Pit pit(Box2d(0, 0, L1, L2));
    // A trench of 3 m removed along the south side, ending where the placed slope of the east side begins.
    auto* sub = pit.add(0, new TovaEdgeSlopeSubSection(Box2d(0, -h, 3000, 0), nullptr, nullptr, true, false, true,
                                                       false));
    TovaEdgeSlopeOuterPlaceSection* place = nullptr;
    if (placed)
      place = pit.add(1, new TovaEdgeSlopeOuterPlaceSection(false, w, kAngle, h, 0, Box2d(L1, 0, L1 + 5000, L2), 0,
                                                            kPi / 2, 0, kPi / 2));
    pit.run();
    if (place) {
      EXPECT_EQ(place->createBody(true), nullptr);
      EXPECT_EQ(place->createBody(false), nullptr);
      *trim = place->createTrimBody();
    }
    CRefPtr<CBody> removed = sub->createBody(false);
    return removed ? removed->Volume() : 0.0;
  };
  CRefPtr<CBody> slope;
  const double alone = run(false, nullptr), spared = run(true, &slope);
  ASSERT_TRUE(slope);
  EXPECT_TRUE(slope->IsValid());
  // The placed slope stands inside the pit, below the outline plane, along the east side.
  const kora::CBox3d box = slope->Box();
  EXPECT_GT(box.min.x, L1 - w - h * kRatio - 1e-6);
  EXPECT_LT(box.max.x, L1 + 1e-6);
  EXPECT_NEAR(box.min.z, -h, 1e-6);
  EXPECT_NEAR(box.max.z, 0, 1e-6);
  const double prism = (w * h + h * h * kRatio / 2) * L2;
  EXPECT_NEAR(slope->Volume(), prism, 1e-6 * prism);
  EXPECT_GT(alone, 0);
  EXPECT_LT(spared, alone - 1e6);

  // On a base plane turned about the coedge the slope stands tilted, about as large.
  Pit pit(Box2d(0, 0, L1, L2));
  auto* turned = pit.add(1, new TovaEdgeSlopeOuterPlaceSection(false, w, kAngle, h, 0.1, Box2d(L1, 0, L1 + 5000, L2), 0,
                                                               kPi / 2, 0, kPi / 2));
  pit.run();
  CRefPtr<CBody> tilted = turned->createTrimBody();
  ASSERT_TRUE(tilted);
  EXPECT_TRUE(tilted->IsValid());
  EXPECT_NEAR(tilted->Volume(), prism, 0.1 * prism);
  EXPECT_GT(std::fabs(tilted->Volume() - prism), 1e-3 * prism);
}

}  // namespace
