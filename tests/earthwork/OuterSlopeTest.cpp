#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "earthwork/EarthworkFixtures.h"
#include "kora/body/BooleanOperate.h"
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

// The cut round a rectangle with mitred corners: at height z it reaches
// r = w + m·z beyond every side.
double MitredCutVolume(double w, double h, double m) {
  const double sumR = h * (w + h * m / 2);
  const double sumR2 = (std::pow(w + h * m, 3) - std::pow(w, 3)) / (3 * m);
  return 2 * (L1 + L2) * sumR + 4 * sumR2;
}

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

}  // namespace
