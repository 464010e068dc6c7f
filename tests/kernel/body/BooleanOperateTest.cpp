#include <gtest/gtest.h>

#include <limits>

#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/TopoTrack.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

class BooleanOperateTest : public ::testing::Test {
 protected:
  CBooleanOperate op{true, true, true, true};
  CCuboidBody a{CBox3d(0, 0, 0, 2, 2, 2)};
  CCuboidBody b{CBox3d(1, 1, 1, 3, 3, 3)};
};

TEST_F(BooleanOperateTest, OverlappingBoxesObeyInclusionExclusion) {
  CRefPtr<CBody> u = op.Unite(&a, &b, nullptr);
  CRefPtr<CBody> s = op.Subtract(&a, &b, nullptr);
  CRefPtr<CBody> i = op.Intersect(&a, &b, nullptr);
  ASSERT_TRUE(u && s && i);
  EXPECT_NEAR(u->Volume(), 15, 1e-9);
  EXPECT_NEAR(s->Volume(), 7, 1e-9);
  EXPECT_NEAR(i->Volume(), 1, 1e-9);
  for (CBody* r : {u.get(), s.get(), i.get()}) {
    EXPECT_TRUE(r->IsValid(CBody::kFullCheck));
    EXPECT_EQ(r->Type(), CBody::kBrepBody);
  }
  EXPECT_TRUE(test::BoxNear(i->Box(), CBox3d(1, 1, 1, 2, 2, 2), 1e-9));
  // Operands are left as they were.
  EXPECT_NEAR(a.Volume(), 8, 1e-12);
  EXPECT_EQ(a.FaceCount(), 6);
}

TEST_F(BooleanOperateTest, CurvedToolsKeepExactVolumes) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> ball = builder.SphereBody({2, 2, 2}, {0, 0, 1}, 1);
  CRefPtr<CBody> cut = op.Subtract(&a, ball, nullptr);
  ASSERT_TRUE(cut);
  EXPECT_NEAR(cut->Volume(), 8 - kPi / 6, 1e-6);
  EXPECT_TRUE(cut->IsValid(CBody::kFullCheck));
}

TEST_F(BooleanOperateTest, EmptyResultsAreEmptyBodiesAndFailuresNull) {
  CCuboidBody far(CBox3d(10, 10, 10, 11, 11, 11));
  CRefPtr<CBody> none = op.Intersect(&a, &far, nullptr);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->IsEmpty());
  CRefPtr<CBody> all = op.Subtract(&a, &a, nullptr);
  ASSERT_TRUE(all);
  EXPECT_NEAR(all->Volume(), 0, 1e-9);

  CCuboidBody empty(CBox3d(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(op.Unite(&a, nullptr, nullptr), nullptr);
  EXPECT_EQ(op.Subtract(nullptr, &a, nullptr), nullptr);
  EXPECT_EQ(op.Intersect(&a, &empty, nullptr), nullptr);
}

TEST_F(BooleanOperateTest, TrackNamesTheOperandOfEveryFace) {
  CTopoTrack track;
  CRefPtr<CBody> s = op.Subtract(&a, &b, &track);
  ASSERT_TRUE(s);
  ASSERT_EQ(track.FaceCount(), s->FaceCount());
  int fromA = 0, fromB = 0;
  for (int i = 0; i < track.FaceCount(); ++i) {
    const CTopoTrack::Origin o = track.GetOrigin(i);
    ASSERT_TRUE(o.operand == 0 || o.operand == 1);
    EXPECT_GE(o.face, 0);
    EXPECT_LT(o.face, 6);
    (o.operand == 0 ? fromA : fromB)++;
  }
  // Six faces of the first box remain (three of them notched); the notch
  // has three faces of the second.
  EXPECT_EQ(fromA, 6);
  EXPECT_EQ(fromB, 3);
}

TEST_F(BooleanOperateTest, DistEpsilonFusesNearlyTouchingBodies) {
  CCuboidBody c(CBox3d(2 + 1e-5, 0, 0, 4, 2, 2));
  CRefPtr<CBody> apart = op.Unite(&a, &c, nullptr);
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->SolidCount(), 2);
  EXPECT_EQ(op.SetDistEpsilon(1e-4), g_DistEpsilon);
  CRefPtr<CBody> fused = op.Unite(&a, &c, nullptr);
  ASSERT_TRUE(fused);
  EXPECT_EQ(fused->SolidCount(), 1);
  EXPECT_EQ(op.SetDistEpsilon(std::numeric_limits<double>::quiet_NaN()), 1e-4);
  EXPECT_EQ(op.GetDistEpsilon(), 1e-4);
}

TEST_F(BooleanOperateTest, CurveAgainstAPolygonUsesTheDistEpsilon) {
  CRefPtr<CPolygon> square = test::Rectangle(0, 0, 2, 2);
  CLine2d across({-1, 1}, {3, 1}), near({-1, 2 + 1e-5}, {3, 2 + 1e-5});
  std::vector<CurvePolygonInt> records;
  EXPECT_EQ(op.Intersect(&across, square, records), 2);
  EXPECT_NEAR(records[0].point.x, 0, 1e-12);
  EXPECT_NEAR(records[1].point.x, 2, 1e-12);
  EXPECT_EQ(op.Intersect(&near, square, records), 0);
  op.SetDistEpsilon(1e-4);
  EXPECT_GT(op.Intersect(&near, square, records), 0);
  EXPECT_EQ(op.Intersect(nullptr, square, records), 0);
}

}  // namespace
}  // namespace kora
