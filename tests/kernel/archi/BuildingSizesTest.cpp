/*
 * Runs a sloped-top wall, a leaning curved wall, a spiral flight, a straight flight and an
 * earthwork pit through one builder. Expected numbers come from plain geometry; an absolute
 * tolerance far below a millimetre is tight against edges thousands long.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/Body.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/Plane.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

// Elements at the sizes of a building drawn in millimetres: the tolerances
// of the sewing and the loft must hold far from the unit cube.
TEST(ArchiBuildingSizes, ElementsInMillimetres) {
  const GArchiBodyBuilder builder(true);
  const CLine2d straight({1000, 2000}, {13000, 2000});
  CRefPtr<CBody> gable(builder.WallBody(&straight, 120, 240, 0, 0, 3000, 0, 4500));
  ASSERT_TRUE(gable);
  // The top climbs from 3000 to 4500 over a level base, so the mean height is 3750.
  EXPECT_NEAR(gable->Volume(), 12000.0 * 240 * 3750, 1e-3);

  const CArc2d curved({0, 0}, 6000, 0, kPi / 3, 1);
  CRefPtr<CBody> leaning(builder.WallBody(&curved, 150, 300, 0.05, 0, 2800, 300, 3100));
  ASSERT_TRUE(leaning);
  EXPECT_TRUE(leaning->IsValid());

  CRefPtr<CBody> spiral(builder.SpiralFlight({5000, 5000}, 900, 150, 300, 300, 1.5 * kPi, 0, 3300, false, 18, true, true));
  ASSERT_TRUE(spiral);
  EXPECT_NEAR(spiral->Box().max.z, 3300, 1e-3);

  CRefPtr<CPolygon> plan(new CPolygon());
  test::AddPolyline(*plan, {{0, 0}, {1200, 0}, {1200, 4200}, {0, 4200}});
  // The landing takes 1200 of the 4200 length, leaving 16 goings of 187.5. The climb of 2800
  // starts on the base plane at 300, hence the box top at 3100.
  CRefPtr<CBody> straightFlight(
      builder.TrapezoidFlight(plan.get(), CPlane(CVec3d(0, 0, 300), CVec3d(0, 0, 1)), 16, 180, 2800, 1200, true, false));
  ASSERT_TRUE(straightFlight);
  EXPECT_TRUE(test::BoxNear(straightFlight->Box(), CBox3d(0, 0, 300, 1200, 4200, 3100), 1e-3));

  // A pit with a rounded end, 3 m deep at 1:1.5.
  CRefPtr<CPolygon> pit(new CPolygon());
  CLoop* loop = pit->NewLoop();
  loop->AddCurve(new CLine2d({0, 0}, {20000, 0}));
  // The arc meets both long sides tangentially and continues the counter-clockwise loop from
  // (20000, 0) to (20000, 10000).
  loop->AddCurve(new CArc2d({20000, 5000}, 5000, -kPi / 2, kPi / 2, 1));
  loop->AddCurve(new CLine2d({20000, 10000}, {0, 10000}));
  loop->AddCurve(new CLine2d({0, 10000}, {0, 0}));
  CRefPtr<CBody> earth(builder.EarthworkSlope(CCoord3d(), pit.get(), 3000, std::atan(1 / 1.5)));
  ASSERT_TRUE(earth);
  EXPECT_TRUE(earth->IsValid());
  // The sides move out by 3000 · 1.5 = 4500, so the arc's far point goes from 25000 to 29500.
  EXPECT_TRUE(test::BoxNear(earth->Box(), CBox3d(-4500, -4500, 0, 29500, 14500, 3000), 1e-2));
}

}  // namespace
}  // namespace kora
