/*
 * Checks columns lofted between two sections and column caps stacked from layered outlines. Bodies
 * are compared with closed volume formulas and with the box their placement implies, because a
 * volume alone cannot show a misplaced or reordered shape. Input that cannot make a solid must
 * come back as a null pointer, so callers can test the result instead of catching an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/ColumnCapBuilder.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

// Only the origin is replaced; the axes stay as CCoord3d's default constructor sets them.
CCoord3d Frame(const CVec3d& origin) {
  CCoord3d f;
  f.O = origin;
  return f;
}

TEST(VariantColumn, RectanglesLoftCornerForCorner) {
  const GArchiBodyBuilder builder(true);
  const CVec2d bottom[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const CVec2d top[4] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
  CRefPtr<CBody> frustum(builder.VariantRectangleColunm(Frame({10, 0, 2}), bottom, top, 3));
  ASSERT_TRUE(frustum);
  EXPECT_TRUE(frustum->IsValid());
  // (h/3)(A1 + A2 + √(A1·A2))
  EXPECT_NEAR(frustum->Volume(), 3.0 / 3 * (4 + 1 + 2), 1e-9);
  // The frame's origin carries the base to x = 10 and z = 2, so the column spans z from 2 to 5.
  EXPECT_TRUE(test::BoxNear(frustum->Box(), CBox3d(9, -1, 2, 11, 1, 5), 1e-5));

  // The top drawn from another corner is not twisted round.
  const CVec2d shifted[4] = {top[2], top[3], top[0], top[1]};
  // Paired by index, (-1, -1) would run to (0.5, 0.5) and the sides would meet on the axis at two
  // thirds of the height. The volume of 7 shows that corners are matched by position instead.
  CRefPtr<CBody> straight(builder.VariantRectangleColunm(Frame({10, 0, 2}), bottom, shifted, 3));
  ASSERT_TRUE(straight);
  EXPECT_NEAR(straight->Volume(), 7, 1e-9);

  // Clockwise corners, equal sections: a prism.
  const CVec2d clockwise[4] = {{0, 0}, {0, 2}, {3, 2}, {3, 0}};
  CRefPtr<CBody> prism(builder.VariantRectangleColunm(Frame({0, 0, 0}), clockwise, clockwise, 2));
  ASSERT_TRUE(prism);
  EXPECT_NEAR(prism->Volume(), 12, 1e-9);

  // A tilted frame carries the column along its z axis.
  CCoord3d tilted(CVec3d(0, 0, 0), CVec3d(1, 0, 0), CVec3d(0, 0, 1));  // z axis −y
  CRefPtr<CBody> lying(builder.VariantRectangleColunm(tilted, bottom, top, 3));
  ASSERT_TRUE(lying);
  EXPECT_NEAR(lying->Volume(), 7, 1e-9);
  // The frame's y axis is the world's z, so the section spans x and z while the height of 3 runs
  // from y = 0 to y = -3.
  EXPECT_TRUE(test::BoxNear(lying->Box(), CBox3d(-1, -3, -1, 1, 0, 1), 1e-5));
}

TEST(VariantColumn, CirclesAndEllipses) {
  const GArchiBodyBuilder builder(true);
  CRefPtr<CBody> frustum(builder.VariantCircleColumn(Frame({1, 2, 0}), 2, 1, 3));
  ASSERT_TRUE(frustum);
  EXPECT_TRUE(frustum->IsValid());
  // πh/3·(R² + Rr + r²) with R = 2, r = 1 and h = 3 gives 7π.
  EXPECT_NEAR(frustum->Volume(), kPi * 3 / 3 * (4 + 2 + 1), 1e-6);
  EXPECT_TRUE(test::BoxNear(frustum->Box(), CBox3d(-1, 0, 0, 3, 4, 3), 1e-6));
  // A cone either way up.
  for (auto radii : {std::pair<double, double>{2, 0}, {0, 2}}) {
    // One zero radius is legal and gives an apex; both zero are refused in BadInputGivesNull.
    CRefPtr<CBody> cone(builder.VariantCircleColumn(Frame({0, 0, 0}), radii.first, radii.second, 3));
    ASSERT_TRUE(cone);
    EXPECT_NEAR(cone->Volume(), kPi * 4, 1e-6);
    EXPECT_TRUE(test::BoxNear(cone->Box(), CBox3d(-2, -2, 0, 2, 2, 3), 1e-6));
  }

  // Radii along x and y interpolated linearly: V = πh/6·(2a0b0 + a0b1 + a1b0 + 2a1b1),
  // here with the larger radius turning from x to y.
  CRefPtr<CBody> elliptic(builder.VariantEllipseColumn(Frame({0, 0, 1}), 3, 1, 1, 2, 2));
  ASSERT_TRUE(elliptic);
  EXPECT_TRUE(elliptic->IsValid());
  // With a0 = 3, b0 = 1, a1 = 1, b1 = 2 the bracket is 6 + 6 + 1 + 4 = 17. The mixed terms differ,
  // 6 against 1, so swapped radii would show.
  EXPECT_NEAR(elliptic->Volume(), kPi * 2 / 6 * (6 + 6 + 1 + 4), 2e-5);
  // The x extent comes from the bottom ellipse and the y extent from the top one.
  EXPECT_TRUE(test::BoxNear(elliptic->Box(), CBox3d(-3, -2, 1, 3, 2, 3), 1e-6));
}

TEST(VariantColumn, BadInputGivesNull) {
  const GArchiBodyBuilder builder(true);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CVec2d square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const CVec2d reversed[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const CVec2d bowTie[4] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  const CVec2d notFinite[4] = {{0, 0}, {nan, 0}, {1, 1}, {0, 1}};
  CCoord3d zeroAxes;
  zeroAxes.X = zeroAxes.Y = zeroAxes.Z = CVec3d(0, 0, 0);
  CCoord3d nanOrigin;
  nanOrigin.O = CVec3d(nan, 0, 0);
  // This Y is neither of unit length nor square to X, so the frame would shear the column.
  CCoord3d skew;
  skew.Y = CVec3d(1, 1, 0);
  const CCoord3d ok;
  for (const CCoord3d& f : {zeroAxes, nanOrigin, skew}) {
    EXPECT_EQ(builder.VariantRectangleColunm(f, square, square, 1), nullptr);
    EXPECT_EQ(builder.VariantCircleColumn(f, 1, 1, 1), nullptr);
    EXPECT_EQ(builder.VariantEllipseColumn(f, 2, 1, 2, 1, 1), nullptr);
  }
  // NaN needs its own case because a plain h <= 0 test is false for it.
  for (double h : {0.0, -1.0, nan}) {
    EXPECT_EQ(builder.VariantRectangleColunm(ok, square, square, h), nullptr);
    EXPECT_EQ(builder.VariantCircleColumn(ok, 1, 1, h), nullptr);
    EXPECT_EQ(builder.VariantEllipseColumn(ok, 2, 1, 2, 1, h), nullptr);
  }
  // Two clockwise sections made a prism above, so either direction is allowed, but both sections
  // must turn the same way.
  EXPECT_EQ(builder.VariantRectangleColunm(ok, square, reversed, 1), nullptr);
  // The bow-tie's edges cross, so it bounds no simple section.
  EXPECT_EQ(builder.VariantRectangleColunm(ok, square, bowTie, 1), nullptr);
  EXPECT_EQ(builder.VariantRectangleColunm(ok, notFinite, square, 1), nullptr);
  EXPECT_EQ(builder.VariantRectangleColunm(ok, nullptr, square, 1), nullptr);
  EXPECT_EQ(builder.VariantCircleColumn(ok, 0, 0, 1), nullptr);
  EXPECT_EQ(builder.VariantCircleColumn(ok, -1, 1, 1), nullptr);
  // A single zero radius flattens the ellipse to a segment rather than shrinking it to an apex, so
  // it is refused although a circle may end in a point.
  EXPECT_EQ(builder.VariantEllipseColumn(ok, 2, 0, 2, 1, 1), nullptr);
}

TEST(ColumnCap, LayersStackUpwardInOrder) {
  CRefPtr<CPolygon> wide(test::Rectangle(-2, -2, 2, 2)), narrow(test::Rectangle(-1, -1, 1, 1));
  // A layer is a height and an outline, and the first array entry stands at z = 0.
  const GColumnCapBuilder::Layer neckFirst[2] = {{1, narrow.get()}, {0.5, wide.get()}};
  CRefPtr<CBody> cap(GColumnCapBuilder::CreateBody(neckFirst, 2, {0, 0}, nullptr, 0));
  ASSERT_TRUE(cap);
  EXPECT_TRUE(cap->IsValid());
  EXPECT_NEAR(cap->Volume(), 4 * 1 + 16 * 0.5, 1e-9);
  EXPECT_TRUE(test::BoxNear(cap->Box(), CBox3d(-2, -2, 0, 2, 2, 1.5), 1e-7));
  // The wide layer below: the narrow one now stands from 0.5 to 1.5.
  const GColumnCapBuilder::Layer headFirst[2] = {{0.5, wide.get()}, {1, narrow.get()}};
  CRefPtr<CBody> plinth(GColumnCapBuilder::CreateBody(headFirst, 2, {0, 0}, nullptr, 0));
  ASSERT_TRUE(plinth);
  EXPECT_NEAR(plinth->Volume(), 12, 1e-9);
  // Both orders have volume 12, so a point has to tell them apart. At z = 1 the narrow layer
  // reaches only to 1 in x and y, so (1.5, 1.5) is outside, which the query reports as 3.
  EXPECT_EQ(GBodyBuilder(true, true).GetPointBodyPosition({1.5, 1.5, 1}, plinth.get()), 3);

  // Offset in plan, with a round opening through both layers.
  CRefPtr<CPolygon> hole(test::Circle({0, 0}, 0.5));
  CPolygon* openings[1] = {hole.get()};
  CRefPtr<CBody> pierced(GColumnCapBuilder::CreateBody(neckFirst, 2, {10, 5}, openings, 1));
  ASSERT_TRUE(pierced);
  EXPECT_TRUE(pierced->IsValid());
  // The opening is drawn about (0, 0) yet the full cylinder π·0.25·1.5 is missing from a cap
  // centred on (10, 5), so the offset moves openings along with the layers.
  EXPECT_NEAR(pierced->Volume(), 12 - kPi * 0.25 * 1.5, 1e-6);
  EXPECT_TRUE(test::BoxNear(pierced->Box(), CBox3d(8, 3, 0, 12, 7, 1.5), 1e-7));
}

TEST(ColumnCap, BadInputGivesNull) {
  CRefPtr<CPolygon> square(test::Rectangle(0, 0, 1, 1)), all(test::Rectangle(-5, -5, 5, 5));
  CRefPtr<CPolygon> empty(new CPolygon());
  const GColumnCapBuilder::Layer good[1] = {{1, square.get()}};
  // In turn: zero height, negative height, no outline, an outline without loops, and a NaN height.
  const GColumnCapBuilder::Layer bad[][1] = {{{0, square.get()}}, {{-1, square.get()}}, {{1, nullptr}},
                                             {{1, empty.get()}}, {{std::nan(""), square.get()}}};
  for (const auto& layers : bad) EXPECT_EQ(GColumnCapBuilder::CreateBody(layers, 1, {0, 0}, nullptr, 0), nullptr);
  EXPECT_EQ(GColumnCapBuilder::CreateBody(nullptr, 1, {0, 0}, nullptr, 0), nullptr);
  EXPECT_EQ(GColumnCapBuilder::CreateBody(good, 0, {0, 0}, nullptr, 0), nullptr);
  EXPECT_EQ(GColumnCapBuilder::CreateBody(good, 1, {std::nan(""), 0}, nullptr, 0), nullptr);
  // A null opening array is fine with a count of 0, as in the calls above, but not with a count of
  // 1.
  EXPECT_EQ(GColumnCapBuilder::CreateBody(good, 1, {0, 0}, nullptr, 1), nullptr);
  CPolygon* nothing[1] = {nullptr};
  EXPECT_EQ(GColumnCapBuilder::CreateBody(good, 1, {0, 0}, nothing, 1), nullptr);
  // An opening that takes the whole cap leaves nothing to return.
  CPolygon* everything[1] = {all.get()};
  EXPECT_EQ(GColumnCapBuilder::CreateBody(good, 1, {0, 0}, everything, 1), nullptr);
}

}  // namespace
}  // namespace kora
