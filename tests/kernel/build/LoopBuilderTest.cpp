/*
 * Exercises both forms of GLoopBuilder::CreateRect: the one taking width, height and centre, and
 * the one that builds a band around a line. Accepted input goes through ExpectSoundRectangle,
 * which checks topology, orientation and area, and each test then checks where the corners lie.
 * Refused input has to come back as a null pointer. The caller owns a returned loop, so the tests
 * that expect one put it into a unique_ptr at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "kora/curves/Line2d.h"
#include "kora/build/LoopBuilder.h"
#include "kora/topology/Loop.h"

namespace {

using kora::CLine2d;
using kora::CLoop;
using kora::CVec2d;
using kora::GLoopBuilder;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The area tolerance is relative with a floor: 1e-9 * (1 + area) stays near 1e-9 for an area of
// 0.007 and grows to about 20 for the 2e5 by 1e5 rectangle, whose area is 2e10.
void ExpectSoundRectangle(const CLoop& loop, double area) {
  EXPECT_EQ(loop.CoedgeCount(), 4);
  EXPECT_TRUE(loop.IsClosed());
  EXPECT_TRUE(loop.IsConnected());
  EXPECT_EQ(loop.ClockSign(), 1);
  EXPECT_NEAR(loop.Area(), area, 1e-9 * (1 + area));
  EXPECT_TRUE(loop.IsStrictlyValid());
}

TEST(LoopBuilder, RectangleIsCentredOnThePoint) {
  struct Case {
    double w, h;
    CVec2d centre;
  } cases[] = {{4, 2, {0, 0}}, {3, 0.5, {1.5, 0.25}}, {1e-3, 7, {-20, 30}}, {2e5, 1e5, {1e6, -1e6}}};
  for (const Case& c : cases) {
    std::unique_ptr<CLoop> loop(GLoopBuilder::CreateRect(c.w, c.h, c.centre));
    ASSERT_NE(loop, nullptr);
    ExpectSoundRectangle(*loop, c.w * c.h);
    const kora::CBox2d box = loop->Box();
    EXPECT_NEAR(box.min.x, c.centre.x - c.w / 2, 1e-9);
    EXPECT_NEAR(box.max.x, c.centre.x + c.w / 2, 1e-9);
    EXPECT_NEAR(box.min.y, c.centre.y - c.h / 2, 1e-9);
    EXPECT_NEAR(box.max.y, c.centre.y + c.h / 2, 1e-9);
    EXPECT_EQ(loop->StartPoint(), box.min);  // from the lower left corner
  }
  // A profile of width w and thickness t placed by its centre (w/2, t/2) has
  // its corner at the origin.
  std::unique_ptr<CLoop> profile(GLoopBuilder::CreateRect(3, 0.5, {1.5, 0.25}));
  EXPECT_EQ(profile->Box().min, CVec2d(0, 0));
}

TEST(LoopBuilder, RectangleAroundALineIsABandOfTwiceTheHalfWidth) {
  const CVec2d s(1, 2), e(4, 6);  // length 5 along (0.6, 0.8)
  // n is d turned a quarter to the left, so subtracting n * halfWidth moves to the right of the
  // line.
  const CVec2d d(0.6, 0.8), n(-0.8, 0.6);
  const CLine2d line(s, e);
  struct Case {
    double halfWidth, extension;
  } cases[] = {{1, 0}, {0.5, 2}, {2, -1}};
  for (const Case& c : cases) {
    std::unique_ptr<CLoop> loop(GLoopBuilder::CreateRect(&line, c.halfWidth, c.extension));
    ASSERT_NE(loop, nullptr);
    // The extension counts at both ends: {0.5, 2} gives a band 1 wide and 5 + 4 = 9 long, {2, -1}
    // one 4 wide and 3 long.
    ExpectSoundRectangle(*loop, 2 * c.halfWidth * (5 + 2 * c.extension));
    // First corner right of and before the start, first side along the line.
    EXPECT_LT(loop->StartPoint().Distance(s - d * c.extension - n * c.halfWidth), 1e-12);
    EXPECT_LT(loop->GetCurve(0)->EndPoint().Distance(e + d * c.extension - n * c.halfWidth), 1e-12);
    // The line runs down the middle of the band.
    for (int i = 0; i < 4; ++i) {
      const CVec2d corner = loop->GetCurve(i)->StartPoint();
      // Dot(n) is the signed distance from the line; two corners lie on its negative side, hence
      // fabs.
      EXPECT_NEAR(std::fabs((corner - s).Dot(n)), c.halfWidth, 1e-12);
    }
  }
}

TEST(LoopBuilder, DegenerateInputGivesNull) {
  const CLine2d line({0, 0}, {5, 0});
  const CLine2d point({1, 1}, {1, 1});
  EXPECT_EQ(GLoopBuilder::CreateRect(0, 2, {0, 0}), nullptr);
  // A side of 5e-7 already counts as no extent, whereas the 1e-3 side in the test above is
  // accepted.
  EXPECT_EQ(GLoopBuilder::CreateRect(2, 5e-7, {0, 0}), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(-2, 2, {0, 0}), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(kNaN, 2, {0, 0}), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(2, kInf, {0, 0}), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(2, 2, {kNaN, 0}), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(1e308, 1e308, {1.7e308, 0}), nullptr);  // corners overflow
  EXPECT_EQ(GLoopBuilder::CreateRect(nullptr, 1, 0), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(&point, 1, 0), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(&line, 0, 0), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(&line, -1, 0), nullptr);
  // 5 - 2 * 2.5 leaves a length of 0.
  EXPECT_EQ(GLoopBuilder::CreateRect(&line, 1, -2.5), nullptr);  // shortened to nothing
  EXPECT_EQ(GLoopBuilder::CreateRect(&line, 1, kNaN), nullptr);
  EXPECT_EQ(GLoopBuilder::CreateRect(&line, kInf, 0), nullptr);
}

}  // namespace
