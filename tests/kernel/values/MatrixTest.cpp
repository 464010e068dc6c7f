/*
 * Checks 4x4 transforms and coordinate frames against images worked out by hand. Points are row
 * vectors, so the translation sits in the last row and the left factor of a product acts first.
 * Frames are tested by going to local coordinates and back, and against their own matrices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ExpectPoint.h"
#include "kora/values/Coord3.h"
#include "kora/values/Matrix4.h"
#include "kora/values/Pi.h"

using namespace kora;
using kora::testing::ExpectSamePoint;

namespace {
using kora::kPi;

constexpr double kTol = 1e-12;
}  // namespace

TEST(Matrix4, PlanarRotationAboutPoint) {
  // The axis need not have unit length. In the last case the point lies (1, 0, 0) from the centre
  // (1, 2, 3); a third of a turn about (1, 1, 1) takes x to y, giving (1, 3, 3).
  struct Case {
    CVec3d axis, centre;
    double angle;
    CVec3d in, out;
  } cases[] = {
      {{0, 0, 1}, {0, 0, 0}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {1, 1, 0}, kPi, {1, 0, 0}, {1, 2, 0}},
      {{0, 0, -1}, {0, 0, 0}, kPi / 2, {1, 0, 0}, {0, -1, 0}},
      {{1, 0, 0}, {0, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 0}, kPi / 2, {0, 0, 1}, {1, 0, 0}},
      {{1, 1, 1}, {0, 0, 0}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}},
      {{1, 1, 1}, {1, 2, 3}, 2 * kPi / 3, {2, 2, 3}, {1, 3, 3}},
  };
  for (const Case& c : cases) {
    ExpectSamePoint(CMatrix4d::Rotation(c.axis, c.centre, c.angle).TransformPoint(c.in), c.out, kTol);
  }
}

TEST(Matrix4, ZRotationHasTheDocumentedRows) {
  // The last row is the centre minus its rotated image, which keeps the centre fixed.
  const double t = 0.3, cx = 2, cy = -1;
  const CMatrix4d m = CMatrix4d::Rotation({0, 0, 1}, {cx, cy, 0}, t);
  EXPECT_DOUBLE_EQ(m.m[0][0], std::cos(t));
  EXPECT_DOUBLE_EQ(m.m[0][1], std::sin(t));
  EXPECT_DOUBLE_EQ(m.m[1][0], -std::sin(t));
  EXPECT_DOUBLE_EQ(m.m[3][0], (1 - std::cos(t)) * cx + std::sin(t) * cy);
  EXPECT_DOUBLE_EQ(m.m[3][1], (1 - std::cos(t)) * cy - std::sin(t) * cx);
}

TEST(Matrix4, InverseAndProduct) {
  const CMatrix4d a = CMatrix4d::Rotation({1, 2, 3}, {4, 5, 6}, 0.7) * CMatrix4d::Translation({1, -2, 3});
  bool ok = false;
  const CMatrix4d id = a * a.Inverse(&ok);
  EXPECT_TRUE(ok);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0 : 0.0, 1e-12);
  // Row vectors: A * B applies A first.
  const CMatrix4d t = CMatrix4d::Translation({1, 0, 0});
  // The origin moves to (1, 0, 0) and is then turned to (0, 1, 0). The other order would leave it
  // at (1, 0, 0).
  const CMatrix4d r = CMatrix4d::Rotation({0, 0, 1}, {0, 0, 0}, kPi / 2);
  ExpectSamePoint((t * r).TransformPoint(CVec3d(0, 0, 0)), {0, 1, 0}, kTol);

  CMatrix4d singular;
  singular.m[2][2] = 0;
  // The earlier inverse set ok to true, so this call has to write false itself.
  singular.Inverse(&ok);
  EXPECT_FALSE(ok);
}

TEST(Matrix4, ReflectionInFramePlane) {
  // The plane x = 1 as the xy plane of a frame whose z axis is +x.
  const CCoord3d frame({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  // Mirroring in x = 1 takes x = 2 to 2 * 1 - 2 = 0. A negative determinant confirms that
  // handedness flips.
  const CMatrix4d m = CMatrix4d::Reflection(frame);
  ExpectSamePoint(m.TransformPoint(CVec3d(2, 1, 5)), {0, 1, 5}, kTol);
  EXPECT_LT(m.LinearDeterminant(), 0);
}

TEST(Coord3, WorldLocalRoundTrip) {
  // The given axes are perpendicular but have lengths √2 and √3, so the round trip also covers
  // axes that are not unit vectors.
  const CCoord3d frame({1, 2, 3}, {1, 1, 0}, {-1, 1, 1});
  const CVec3d p(4, -5, 6);
  ExpectSamePoint(frame.PointToWorld(frame.PointToLocal(p)), p, kTol);
  ExpectSamePoint(frame.WorldToLocal().TransformPoint(p), frame.PointToLocal(p), kTol);
  ExpectSamePoint(frame.LocalToWorld().TransformPoint(CVec3d(1, 2, 3)), frame.PointToWorld({1, 2, 3}), kTol);
  EXPECT_NEAR(frame.X.Dot(frame.Y), 0, 1e-15);
  ExpectSamePoint(frame.X.Cross(frame.Y), frame.Z, kTol);
}
