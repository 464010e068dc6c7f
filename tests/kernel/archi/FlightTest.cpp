/*
 * Checks straight flights over a four-cornered plan and spiral flights about a centre. Volumes are
 * worked out by hand as step areas times heights, less the space under a sloping soffit where the
 * flight has a waist. Since a flight climbing the wrong way can have the same volume, points are
 * also probed through Position, which gives 1 inside the body and 3 outside. The last test of each
 * group feeds input that must yield null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/curves/Plane.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

int Position(const CBody& body, const CVec3d& p) { return GBodyBuilder(true, true).GetPointBodyPosition(p, &body); }

// The polygon is returned as a raw new pointer, so the caller must take it into a CRefPtr at once.
CPolygon* Plan(const std::vector<CVec2d>& corners) {
  auto* p = new CPolygon();
  test::AddPolyline(*p, corners);
  return p;
}

const CPlane kGround(CVec3d(0, 0, 0), CVec3d(0, 0, 1));

TEST(TrapezoidFlight, StepsClimbFromTheFirstEdge) {
  const GArchiBodyBuilder builder(true);
  CRefPtr<CPolygon> plan(Plan({{0, 0}, {1, 0}, {1, 3}, {0, 3}}));
  // Three steps of going 1 and rise 0.5, solid to the base: 1·1·0.5·(1 + 2 + 3).
  CRefPtr<CBody> solid(builder.TrapezoidFlight(plan.get(), kGround, 3.9, 0.3, 1.5, 0, false, false));
  // The step count of 3.9 is cut to 3, not rounded to 4, and the thickness of 0.3 has no effect
  // while the waist flag is false.
  ASSERT_TRUE(solid);
  EXPECT_TRUE(solid->IsValid());
  EXPECT_NEAR(solid->Volume(), 3, 1e-9);
  EXPECT_TRUE(test::BoxNear(solid->Box(), CBox3d(0, 0, 0, 1, 3, 1.5), 1e-7));
  // The first tread lies at 0.5, so 0.4 is in the step and 0.6 above it; the third step is solid
  // up to 1.5.
  EXPECT_EQ(Position(*solid, {0.5, 0.5, 0.4}), 1);
  EXPECT_EQ(Position(*solid, {0.5, 0.5, 0.6}), 3);
  EXPECT_EQ(Position(*solid, {0.5, 2.5, 1.4}), 1);

  // Reversed: the head edge is the foot.
  CRefPtr<CBody> down(builder.TrapezoidFlight(plan.get(), kGround, 3, 0.3, 1.5, 0, false, true));
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->Volume(), 3, 1e-9);
  // The same two places as before with heights exchanged: 1.5 at y = 0.5 and only 0.5 at y = 2.5.
  EXPECT_EQ(Position(*down, {0.5, 0.5, 1.4}), 1);
  EXPECT_EQ(Position(*down, {0.5, 2.5, 0.6}), 3);

  // A waist 0.3 below the steps' inner corners: the soffit leaves the base at
  // s0 = 0.6 and the wedge under it, (3 − s0)²·(rise/going)/2, is gone.
  CRefPtr<CBody> waisted(builder.TrapezoidFlight(plan.get(), kGround, 3, 0.3, 1.5, 0, true, false));
  ASSERT_TRUE(waisted);
  EXPECT_TRUE(waisted->IsValid());
  // The wedge is 1.44, leaving 1.56.
  EXPECT_NEAR(waisted->Volume(), 3 - 2.4 * 2.4 * 0.5 / 2, 1e-9);
  // At y = 2.5 the soffit is at (2.5 - 0.6) · 0.5 = 0.95, so 0.5 is in the open space below it and
  // 1.3 is in the slab.
  EXPECT_EQ(Position(*waisted, {0.5, 2.5, 0.5}), 3);
  EXPECT_EQ(Position(*waisted, {0.5, 2.5, 1.3}), 1);
}

TEST(TrapezoidFlight, TaperingPlansLandingsAndPlacement) {
  const GArchiBodyBuilder builder(true);
  // The width shrinks from 2 at the foot to 1 at the head: Σ rise·(k+1)·∫ width.
  CRefPtr<CPolygon> taper(Plan({{0, 0}, {2, 0}, {1.5, 3}, {0.5, 3}}));
  // The waist flag is set but the thickness is 0, and the expected volume is that of a flight
  // solid to the base: zero thickness means no soffit.
  CRefPtr<CBody> tapered(builder.TrapezoidFlight(taper.get(), kGround, 3, 0, 1.5, 0, true, false));
  ASSERT_TRUE(tapered);
  EXPECT_TRUE(tapered->IsValid());
  double expected = 0;
  // Width is linear along the flight, so its value at the middle of a going of 1 equals the
  // integral. The steps add 0.917, 1.5 and 1.75.
  for (int k = 0; k < 3; ++k) expected += (2 - (k + 0.5) / 3) * (k + 1) * 0.5;
  EXPECT_NEAR(tapered->Volume(), expected, 1e-9);

  // A landing of 1 at the head: three goings of 1 and the landing at full height.
  CRefPtr<CPolygon> longer(Plan({{0, 0}, {1, 0}, {1, 4}, {0, 4}}));
  CRefPtr<CBody> landed(builder.TrapezoidFlight(longer.get(), kGround, 3, 0, 1.5, 1, false, false));
  ASSERT_TRUE(landed);
  EXPECT_NEAR(landed->Volume(), 0.5 + 1 + 1.5 * 2, 1e-9);
  // With a waist the slab runs on under the landing, 0.3 deep.
  CRefPtr<CBody> slab(builder.TrapezoidFlight(longer.get(), kGround, 3, 0.3, 1.5, 1, true, false));
  ASSERT_TRUE(slab);
  EXPECT_TRUE(slab->IsValid());
  // The sloping soffit reaches 1.2 at y = 3, exactly 0.3 under the landing, and runs on level. The
  // wedge of 1.44 and the 1.2 below the landing are removed, leaving 1.86.
  EXPECT_NEAR(slab->Volume(), 4.5 - (0.5 * 2.4 * 2.4 / 2 + 1.2), 1e-9);
  EXPECT_EQ(Position(*slab, {0.5, 3.5, 1.1}), 3);
  EXPECT_EQ(Position(*slab, {0.5, 3.5, 1.3}), 1);

  // The base plane places the plan: raised by 2.
  const CPlane raised(CVec3d(0, 0, 2), CVec3d(0, 0, 1));
  CRefPtr<CBody> upstairs(builder.TrapezoidFlight(longer.get(), raised, 3, 0, 1.5, 1, false, false));
  ASSERT_TRUE(upstairs);
  EXPECT_TRUE(test::BoxNear(upstairs->Box(), CBox3d(0, 0, 2, 1, 4, 3.5), 1e-7));
}

TEST(TrapezoidFlight, BadInputGivesNull) {
  const GArchiBodyBuilder builder(true);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CRefPtr<CPolygon> plan(Plan({{0, 0}, {1, 0}, {1, 3}, {0, 3}}));
  // The head edge must be parallel to the foot edge; here it runs from height 3 to 2 across the
  // plan.
  CRefPtr<CPolygon> skewHead(Plan({{0, 0}, {1, 0}, {1, 3}, {0, 2}}));
  CRefPtr<CPolygon> triangle(Plan({{0, 0}, {1, 0}, {0, 3}}));
  // Plan corners must run counter-clockwise; this is the valid rectangle the other way round.
  CRefPtr<CPolygon> clockwise(Plan({{0, 0}, {0, 3}, {1, 3}, {1, 0}}));
  CRefPtr<CPolygon> round(test::Circle({0, 0}, 1));
  for (CPolygon* p : {static_cast<CPolygon*>(nullptr), skewHead.get(), triangle.get(), clockwise.get(), round.get()})
    EXPECT_EQ(builder.TrapezoidFlight(p, kGround, 3, 0.3, 1.5, 0, true, false), nullptr);
  EXPECT_EQ(builder.TrapezoidFlight(plan.get(), CPlane(CVec3d(0, 0, 0), CVec3d(0, 0, 0)), 3, 0.3, 1.5, 0, true, false),
            nullptr);
  // 0.9 is cut to no step at all.
  for (double steps : {0.9, -3.0, nan})
    EXPECT_EQ(builder.TrapezoidFlight(plan.get(), kGround, steps, 0.3, 1.5, 0, true, false), nullptr);
  for (double height : {0.0, -1.5, nan})
    EXPECT_EQ(builder.TrapezoidFlight(plan.get(), kGround, 3, 0.3, height, 0, true, false), nullptr);
  // A landing of 3 uses up the whole plan and leaves no length for the steps.
  for (double landing : {3.0, -1.0, nan})
    EXPECT_EQ(builder.TrapezoidFlight(plan.get(), kGround, 3, 0.3, 1.5, landing, true, false), nullptr);
}

// ∫ max(0, p(θ) − t) dθ for the pitch p = Hθ/Θ over [0, Θ].
double SoffitIntegral(double height, double sweep, double t) {
  // The angle where the pitch reaches t; beyond it the integrand is a triangle. With height 1.5
  // and t = 0.3 this is a fifth of the sweep and the result is 0.48 · sweep. Valid for t from 0 to
  // height.
  const double from = t * sweep / height;
  return height / sweep * (sweep - from) * (sweep - from) / 2;
}

TEST(SpiralFlight, StepsTurnAndClimb) {
  const GArchiBodyBuilder builder(true);
  const double sweep = kPi / 2, perRadian = (2.0 * 2 - 1) / 2;  // radii 1 to 2
  // Three steps solid to the base: the plan area per radian times ∫ tread height.
  CRefPtr<CBody> solid(builder.SpiralFlight({0, 0}, 1, 0.3, 1, 1, sweep, 0, 1.5, false, 3, false, true));
  ASSERT_TRUE(solid);
  EXPECT_TRUE(solid->IsValid());
  // Each step sweeps 30°, and the rises add up to 0.5 · (1 + 2 + 3) = 3, so the volume is 1.5 ·
  // π/6 · 3 = 0.75π.
  EXPECT_NEAR(solid->Volume(), perRadian * sweep / 3 * 0.5 * 6, 1e-6);
  EXPECT_TRUE(test::BoxNear(solid->Box(), CBox3d(0, 0, 0, 2, 2, 1.5), 1e-6));
  EXPECT_EQ(Position(*solid, {1.5, 0.2, 0.4}), 1);  // the first step, along +x
  EXPECT_EQ(Position(*solid, {1.5, 0.2, 0.6}), 3);
  EXPECT_EQ(Position(*solid, {0.2, 1.5, 1.4}), 1);  // the last

  // Clockwise from +x, about another centre.
  CRefPtr<CBody> clockwise(builder.SpiralFlight({5, 5}, 1, 0.3, 1, 1, sweep, 2, 3.5, true, 3, false, true));
  ASSERT_TRUE(clockwise);
  // Turning clockwise from +x leads towards -y, so y falls from 5 to 3. Bottom and top are
  // absolute heights, 2 and 3.5, not a base and a rise.
  EXPECT_TRUE(test::BoxNear(clockwise->Box(), CBox3d(5, 3, 2, 7, 5, 3.5), 1e-6));

  // A waist 0.3 under the pitch through the inner corners.
  CRefPtr<CBody> waisted(builder.SpiralFlight({0, 0}, 1, 0.3, 1, 1, sweep, 0, 1.5, false, 3, true, true));
  ASSERT_TRUE(waisted);
  EXPECT_TRUE(waisted->IsValid());
  EXPECT_NEAR(waisted->Volume(), perRadian * (sweep / 3 * 0.5 * 6 - SoffitIntegral(1.5, sweep, 0.3)), 1e-4);
  // The point lies at about 82°, where the soffit has climbed to about 1.07.
  EXPECT_EQ(Position(*waisted, {0.2, 1.5, 0.5}), 3);
}

TEST(SpiralFlight, RampsAndWideningWells) {
  const GArchiBodyBuilder builder(true);
  const double sweep = kPi / 2, perRadian = 1.5;
  // Zero steps are accepted because the last flag, which asks for steps, is false; with it set
  // they are refused below.
  CRefPtr<CBody> ramp(builder.SpiralFlight({0, 0}, 1, 0.3, 1, 1, sweep, 0, 1.5, false, 0, false, false));
  ASSERT_TRUE(ramp);
  EXPECT_TRUE(ramp->IsValid());
  EXPECT_NEAR(ramp->Volume(), perRadian * 1.5 * sweep / 2, 1e-4);
  CRefPtr<CBody> slab(builder.SpiralFlight({0, 0}, 1, 0.3, 1, 1, sweep, 0, 1.5, false, 0, true, false));
  ASSERT_TRUE(slab);
  EXPECT_TRUE(slab->IsValid());
  EXPECT_NEAR(slab->Volume(), perRadian * (1.5 * sweep / 2 - SoffitIntegral(1.5, sweep, 0.3)), 1e-4);

  // The well widens from radius 1 to 2: the last step lies farther out.
  CRefPtr<CBody> widening(builder.SpiralFlight({0, 0}, 1, 0.3, 1, 2, sweep, 0, 1.5, false, 3, false, true));
  ASSERT_TRUE(widening);
  EXPECT_TRUE(widening->IsValid());
  // The width stays 1 while the well widens, so the band spans radii 1 to 2 at the foot and 2 to 3
  // at the head. Radius 2.7 is therefore inside near the end of the turn but outside near its
  // start.
  EXPECT_EQ(Position(*widening, {0.1, 2.7, 1.4}), 1);
  EXPECT_EQ(Position(*widening, {1.9, 0.1, 0.4}), 1);
  EXPECT_EQ(Position(*widening, {2.7, 0.1, 0.4}), 3);
}

TEST(SpiralFlight, BadInputGivesNull) {
  const GArchiBodyBuilder builder(true);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double width, r0, r1, sweep, bottom, top;
    int steps;
  };
  // Each row spoils one value of the workable set {1, 1, 1, 1, 0, 1, 3}. A full turn of 2π is
  // refused too, as is a top level with or below the bottom.
  const Case cases[] = {{0, 1, 1, 1, 0, 1, 3},    {1, 0, 1, 1, 0, 1, 3},      {1, 1, -1, 1, 0, 1, 3},
                        {1, 1, 1, 0, 0, 1, 3},    {1, 1, 1, 2 * kPi, 0, 1, 3}, {1, 1, 1, 1, 1, 1, 3},
                        {1, 1, 1, 1, 2, 1, 3},    {1, 1, 1, 1, 0, 1, 0},      {nan, 1, 1, 1, 0, 1, 3},
                        {1, 1, 1, nan, 0, 1, 3},  {1, 1, 1, 1, 0, 1e300, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(builder.SpiralFlight({0, 0}, c.width, 0.3, c.r0, c.r1, c.sweep, c.bottom, c.top, false, c.steps, true, true),
              nullptr)
        << c.width << " " << c.r0 << " " << c.r1 << " " << c.sweep << " " << c.bottom << " " << c.top << " " << c.steps;
  EXPECT_EQ(builder.SpiralFlight({nan, 0}, 1, 0.3, 1, 1, 1, 0, 1, false, 3, true, true), nullptr);
}

}  // namespace
}  // namespace kora
