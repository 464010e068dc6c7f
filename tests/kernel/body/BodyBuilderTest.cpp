#include <gtest/gtest.h>

#include <limits>

#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/Face.h"
#include "kora/body/PrimitiveBody.h"
#include "kora/curves/Plane.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;
const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(BodyBuilder, SphereAndConeVolumes) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> ball = builder.SphereBody({1, 2, 3}, {0, 1, 1}, 2);
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->Type(), CBody::kPrimitiveBody);
  EXPECT_NEAR(ball->Volume(), 4.0 / 3 * kPi * 8, 1e-6);
  EXPECT_TRUE(test::BoxNear(ball->Box(), CBox3d(-1, 0, 1, 3, 4, 5), 1e-6));

  CRefPtr<CBody> cone = builder.ConeBody({0, 0, 0}, {0, 0, 3}, 2);
  ASSERT_TRUE(cone);
  EXPECT_NEAR(cone->Volume(), kPi * 4 * 3 / 3, 1e-6);
  // A frustum: πh/3 (R² + Rr + r²); equal radii make a cylinder.
  CRefPtr<CBody> frustum = builder.ConeBody({0, 0, 0}, {3, 0, 0}, 2, 1);
  ASSERT_TRUE(frustum);
  EXPECT_NEAR(frustum->Volume(), kPi * 3 / 3 * (4 + 2 + 1), 1e-6);
  CRefPtr<CBody> cylinder = builder.ConeBody({0, 0, 0}, {0, 0, 2}, 1, 1);
  ASSERT_TRUE(cylinder);
  EXPECT_NEAR(cylinder->Volume(), 2 * kPi, 1e-6);
  auto* primitive = static_cast<CPrimitiveBody*>(frustum.get());
  EXPECT_EQ(primitive->PrimitiveKind(), CPrimitiveBody::kCone);
  EXPECT_NEAR(primitive->Height(), 3, 1e-12);
}

TEST(BodyBuilder, BadPrimitivesAreNull) {
  GBodyBuilder builder(true, true);
  const CVec3d o(0, 0, 0), z(0, 0, 1);
  EXPECT_EQ(builder.SphereBody(o, z, 0), nullptr);
  EXPECT_EQ(builder.SphereBody(o, z, -1), nullptr);
  EXPECT_EQ(builder.SphereBody(o, z, kNan), nullptr);
  EXPECT_EQ(builder.SphereBody(o, {0, 0, 0}, 1), nullptr);
  EXPECT_EQ(builder.SphereBody({kNan, 0, 0}, z, 1), nullptr);
  EXPECT_EQ(builder.ConeBody(o, o, 1), nullptr);
  EXPECT_EQ(builder.ConeBody(o, z, 0), nullptr);
  EXPECT_EQ(builder.ConeBody(o, z, 1, -1), nullptr);
  EXPECT_EQ(builder.ConeBody(o, {0, 0, kNan}, 1), nullptr);
}

TEST(BodyBuilder, SplitHalvesAddUpToTheWhole) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> box = new CCuboidBody(CBox3d(0, 0, 0, 4, 2, 2));
  CRefPtr<CBody> ball = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 1);
  CRefPtr<CBody> cylinder = builder.ConeBody({0, 0, 0}, {0, 0, 2}, 1, 1);
  struct Case {
    const char* name;
    CBody* body;
    CVec3d point, normal;
    double positive;  // the expected volume on the positive side
  };
  const Case cases[] = {
      {"oblique through a box", box, {1, 0, 0}, {1, 0, 1}, -1},
      {"through a box's face", box, {4, 0, 0}, {1, 0, 0}, 0},
      {"through a ball's centre", ball, {0, 0, 0}, {0, 0, -1}, 2 * kPi / 3},
      {"tangent to a cylinder", cylinder, {1, 0, 0}, {1, 0, 0}, 0},
      {"along a cylinder's axis", cylinder, {0, 0, 0}, {0, 1, 0}, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CBody> plus = builder.SplitPositiveBody(c.body, c.point, c.normal);
    CRefPtr<CBody> minus = builder.SplitNegativeBody(c.body, c.point, c.normal);
    ASSERT_TRUE(plus && minus);
    EXPECT_NEAR(plus->Volume() + minus->Volume(), c.body->Volume(), 1e-6);
    if (c.positive >= 0) {
      EXPECT_NEAR(plus->Volume(), c.positive, 1e-6);
    }
    for (CBody* part : {plus.get(), minus.get()}) {
      if (!part->IsEmpty()) {
        EXPECT_TRUE(part->IsValid(CBody::kFullCheck));
      }
    }
  }
  // A plane given as a CPlane splits the same way.
  CRefPtr<CBody> half = builder.SplitNegativeBody(box, CPlane(CVec3d(1, 0, 0), CVec3d(1, 0, 0)));
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->Volume(), 4, 1e-9);
  EXPECT_EQ(builder.SplitPositiveBody(box, CPlane(CVec3d(1, 0, 0), CVec3d(0, 0, 0))), nullptr);
  EXPECT_EQ(builder.SplitPositiveBody(nullptr, {0, 0, 0}, {0, 0, 1}), nullptr);
  EXPECT_EQ(builder.SplitPositiveBody(box, {0, 0, 0}, {0, 0, 0}), nullptr);
  EXPECT_EQ(builder.SplitPositiveBody(box, {kNan, 0, 0}, {0, 0, 1}), nullptr);
}

TEST(BodyBuilder, DecomposeGivesOnePiecePerSolid) {
  GBodyBuilder builder(true, true);
  CBooleanOperate op(true, true, true, true);
  CCuboidBody a(CBox3d(0, 0, 0, 1, 1, 1)), b(CBox3d(3, 0, 0, 4, 1, 2));
  CRefPtr<CBody> both = op.Unite(&a, &b, nullptr);
  std::vector<CRefPtr<CBody>> pieces;
  pieces.emplace_back(a.Clone());
  ASSERT_EQ(builder.DecomposedIntoConnectedBodys(both, pieces), 2);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(pieces[1]->Volume() + pieces[2]->Volume(), 3, 1e-9);
  // A hollow ball is one piece.
  CRefPtr<CBody> outer = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 2);
  CRefPtr<CBody> inner = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 1);
  CRefPtr<CBody> shell = op.Subtract(outer, inner, nullptr);
  pieces.clear();
  EXPECT_EQ(builder.DecomposedIntoConnectedBodys(shell, pieces), 1);
  EXPECT_NEAR(pieces[0]->Volume(), 4.0 / 3 * kPi * 7, 1e-5);
  EXPECT_EQ(builder.DecomposedIntoConnectedBodys(nullptr, pieces), 0);
}

TEST(BodyBuilder, PointPositionsInsideOnOutsideAndInACavity) {
  GBodyBuilder builder(true, true);
  CBooleanOperate op(true, true, true, true);
  CRefPtr<CBody> outer = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 2);
  CRefPtr<CBody> inner = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 1);
  CRefPtr<CBody> shell = op.Subtract(outer, inner, nullptr);
  EXPECT_EQ(builder.GetPointBodyPosition({1.5, 0, 0}, shell), 1);
  EXPECT_EQ(builder.GetPointBodyPosition({0, 2, 0}, shell), 2);
  EXPECT_EQ(builder.GetPointBodyPosition({0, 0, 1}, shell), 2);
  EXPECT_EQ(builder.GetPointBodyPosition({0, 0, 0}, shell), 3);
  EXPECT_EQ(builder.GetPointBodyPosition({5, 0, 0}, shell), 3);
  EXPECT_EQ(builder.GetPointBodyPosition({2 + 1e-3, 0, 0}, shell, 1e-2), 2);
  EXPECT_EQ(builder.GetPointBodyPosition({0, 0, 0}, nullptr), 0);
  EXPECT_EQ(builder.GetPointBodyPosition({kNan, 0, 0}, shell), 0);
}

TEST(BodyBuilder, ExtrudePlanarFaceOfABody) {
  GBodyBuilder builder(true, true);
  CCuboidBody box(CBox3d(0, 0, 0, 2, 3, 1));
  CRefPtr<CFace> top;
  for (const CRefPtr<CFace>& f : box.GetFaces())
    if (f->Normal().z > 0.5) top = f;
  ASSERT_TRUE(top);
  CRefPtr<CBody> up = builder.ExtrudePlanarFace(top, {0, 0, 1}, 2);
  ASSERT_TRUE(up);
  EXPECT_NEAR(up->Volume(), 12, 1e-9);
  EXPECT_TRUE(test::BoxNear(up->Box(), CBox3d(0, 0, 1, 2, 3, 3), 1e-9));
  CRefPtr<CBody> oblique = builder.ExtrudePlanarFace(top, {1, 0, 1}, -std::sqrt(2.0));
  ASSERT_TRUE(oblique);
  EXPECT_NEAR(oblique->Volume(), 6, 1e-9);
  EXPECT_EQ(builder.ExtrudePlanarFace(top, {1, 0, 0}, 2), nullptr);
  EXPECT_EQ(builder.ExtrudePlanarFace(top, {0, 0, 1}, 0), nullptr);
  EXPECT_EQ(builder.ExtrudePlanarFace(top, {0, 0, 1}, kNan), nullptr);
  EXPECT_EQ(builder.ExtrudePlanarFace(nullptr, {0, 0, 1}, 1), nullptr);
  CRefPtr<CBody> ball = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 1);
  EXPECT_EQ(builder.ExtrudePlanarFace(ball->GetFaces()[0], {0, 0, 1}, 1), nullptr);

  // A face made from a polygon, on a vertical plane.
  CRefPtr<CPolygon> ring = test::Circle({0, 0}, 2);
  test::AddPolyline(*ring, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
  const CCoord3d wall(CVec3d(0, 0, 5), CVec3d(1, 0, 0), CVec3d(0, 0, 1));
  CRefPtr<CFace> face = CreatePlanarFace(wall, ring);
  ASSERT_TRUE(face);
  EXPECT_NEAR(face->Area(), 4 * kPi - 4, 1e-9);
  EXPECT_NEAR(face->Normal().y, -1, 1e-12);
  CRefPtr<CBody> disc = builder.ExtrudePlanarFace(face, {0, 1, 0}, 3);
  ASSERT_TRUE(disc);
  EXPECT_NEAR(disc->Volume(), 3 * (4 * kPi - 4), 1e-6);
  CRefPtr<CPolygon> twoParts = test::Rectangle(0, 0, 1, 1);
  test::AddPolyline(*twoParts, {{3, 0}, {5, 0}, {5, 1}, {3, 1}});
  EXPECT_EQ(CreatePlanarFace(wall, twoParts), nullptr);
  EXPECT_EQ(CreatePlanarFace(wall, nullptr), nullptr);
}

}  // namespace
}  // namespace kora
