#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/Body.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

CRefPtr<CBody> Pit(const CPolygon& floor, double height, double slope, const CCoord3d& frame = CCoord3d()) {
  return CRefPtr<CBody>(GArchiBodyBuilder(true).EarthworkSlope(frame, &floor, height, slope));
}

TEST(EarthworkSlope, UniformSlopesMakeFrustums) {
  CRefPtr<CPolygon> square(test::Rectangle(0, 0, 2, 2));
  // 45°: each edge moves out by the height, 2×2 to 4×4 over 1.
  CRefPtr<CBody> pit = Pit(*square, 1, kPi / 4);
  ASSERT_TRUE(pit);
  EXPECT_TRUE(pit->IsValid());
  EXPECT_NEAR(pit->Volume(), 1.0 / 3 * (4 + 16 + 8), 1e-9);
  EXPECT_TRUE(test::BoxNear(pit->Box(), CBox3d(-1, -1, 0, 3, 3, 1), 1e-6));

  // Past the vertical the sides lean inward, as a fill's do.
  CRefPtr<CPolygon> wide(test::Rectangle(0, 0, 4, 4));
  CRefPtr<CBody> fill = Pit(*wide, 1, 3 * kPi / 4);
  ASSERT_TRUE(fill);
  EXPECT_NEAR(fill->Volume(), 28.0 / 3, 1e-9);
  EXPECT_TRUE(test::BoxNear(fill->Box(), CBox3d(0, 0, 0, 4, 4, 1), 1e-6));

  // A round pit: a conical frustum from radius 2 to 3.
  CRefPtr<CPolygon> round(test::Circle({0, 0}, 2));
  CRefPtr<CBody> cone = Pit(*round, 1, kPi / 4);
  ASSERT_TRUE(cone);
  EXPECT_TRUE(cone->IsValid());
  EXPECT_NEAR(cone->Volume(), kPi / 3 * (4 + 6 + 9), 1e-5);

  // The frame places the floor.
  CCoord3d frame;
  frame.O = CVec3d(10, 0, 5);
  CRefPtr<CBody> placed = Pit(*square, 1, kPi / 4, frame);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(test::BoxNear(placed->Box(), CBox3d(9, -1, 5, 13, 3, 6), 1e-6));
}

TEST(EarthworkSlope, PerEdgeSlopesAndIslands) {
  CRefPtr<CPolygon> square(test::Rectangle(0, 0, 2, 2));
  // Upright along the bottom and left edges, 45° along the others: 2×2 to 3×3.
  const double slopes[4] = {kPi / 2, kPi / 4, kPi / 4, kPi / 2};
  CRefPtr<CBody> pit(GArchiBodyBuilder(true).EarthworkSlope(CCoord3d(), square.get(), 1, slopes));
  ASSERT_TRUE(pit);
  EXPECT_TRUE(pit->IsValid());
  EXPECT_NEAR(pit->Volume(), (27.0 - 8) / 3, 1e-9);
  EXPECT_TRUE(test::BoxNear(pit->Box(), CBox3d(0, 0, 0, 3, 3, 1), 1e-6));
  // Counted slopes: as many as coedges, or none of them is used.
  const GArchiBodyBuilder builder(true);
  CRefPtr<CBody> counted(builder.EarthworkSlope(CCoord3d(), square.get(), 1, std::vector<double>(slopes, slopes + 4)));
  ASSERT_TRUE(counted);
  EXPECT_NEAR(counted->Volume(), pit->Volume(), 1e-9);
  EXPECT_EQ(builder.EarthworkSlope(CCoord3d(), square.get(), 1, std::vector<double>{kPi / 4, kPi / 4}), nullptr);

  // An L-shaped floor: the reflex corner's sides meet inside the top outline.
  // A mitred outward offset by d has the area A + P·d + (convex − reflex corners)·d².
  CRefPtr<CPolygon> ell(new CPolygon());
  test::AddPolyline(*ell, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  CRefPtr<CBody> corner = Pit(*ell, 1, kPi / 4);
  ASSERT_TRUE(corner);
  EXPECT_TRUE(corner->IsValid());
  EXPECT_NEAR(corner->Volume(), 12 + 16.0 / 2 + 4.0 / 3, 1e-9);

  // An island (a hole of the floor) shrinks as the pit widens.
  CRefPtr<CPolygon> withIsland(test::Rectangle(0, 0, 10, 10));
  test::AddPolyline(*withIsland, {{4, 4}, {4, 6}, {6, 6}, {6, 4}});
  CRefPtr<CBody> ring = Pit(*withIsland, 0.5, kPi / 4);
  ASSERT_TRUE(ring);
  EXPECT_TRUE(ring->IsValid());
  EXPECT_NEAR(ring->Volume(), 0.5 / 3 * (100 + 121 + 110) - 0.5 / 3 * (4 + 1 + 2), 1e-9);
}

TEST(EarthworkSlope, BadInputGivesNull) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const GArchiBodyBuilder builder(true);
  CRefPtr<CPolygon> square(test::Rectangle(0, 0, 2, 2)), empty(new CPolygon());
  CRefPtr<CPolygon> bowTie(new CPolygon());
  test::AddPolyline(*bowTie, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  const CCoord3d ok;
  for (CPolygon* p : {static_cast<CPolygon*>(nullptr), empty.get(), bowTie.get()})
    EXPECT_EQ(builder.EarthworkSlope(ok, p, 1, kPi / 4), nullptr);
  for (double h : {0.0, -1.0, nan, 1e300}) EXPECT_EQ(builder.EarthworkSlope(ok, square.get(), h, kPi / 4), nullptr);
  for (double s : {0.0, -0.5, kPi, nan}) EXPECT_EQ(builder.EarthworkSlope(ok, square.get(), 1, s), nullptr);
  EXPECT_EQ(builder.EarthworkSlope(ok, square.get(), 1, static_cast<const double*>(nullptr)), nullptr);
  const double oneBad[4] = {kPi / 4, kPi / 4, nan, kPi / 4};
  EXPECT_EQ(builder.EarthworkSlope(ok, square.get(), 1, oneBad), nullptr);
  CCoord3d zeroAxes;
  zeroAxes.X = zeroAxes.Y = zeroAxes.Z = CVec3d(0, 0, 0);
  CCoord3d nanOrigin;
  nanOrigin.O = CVec3d(0, nan, 0);
  for (const CCoord3d& f : {zeroAxes, nanOrigin}) EXPECT_EQ(builder.EarthworkSlope(f, square.get(), 1, kPi / 4), nullptr);
  // A fill so steep that its top collapses.
  EXPECT_EQ(builder.EarthworkSlope(ok, square.get(), 2, 3 * kPi / 4), nullptr);
}

}  // namespace
}  // namespace kora
