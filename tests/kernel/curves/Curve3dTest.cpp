/*
 * Checks the 3D types: CPlaneCurve3d, which places a 2D curve in a frame, then CLine3d and CPlane.
 * A local point (x, y) maps to origin + x * first axis + y * second axis, so the expected points
 * can be worked out by hand. CPlaneCurve3d shares the caller's reference-counted curve, whereas
 * Clone gives the copy a curve of its own. Bad input still builds an object, whose IsValid returns
 * false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CurveFixtures.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/Plane.h"
#include "kora/curves/PlaneCurve3d.h"
#include "support/ExpectPoint.h"
#include "kora/values/Matrix4.h"

using namespace kora;
using namespace kora::testing;

namespace {

TEST(PlaneCurve3d, MapsLocalPointsIntoTheFrame) {
  // A quarter circle placed in the vertical plane x = 5, local x along world y.
  CRefPtr<CCurve2d> arc = new CArc2d({0, 0}, 2.0, 0.0, kPi / 2, 1);
  CPlaneCurve3d placed({5, 0, 1}, {0, 1, 0}, {0, 0, 1}, arc);
  // One reference is held by arc and one by placed.
  EXPECT_EQ(arc->RefCount(), 2);
  ASSERT_TRUE(placed.IsValid());
  // The local start (2, 0) gives (5, 0, 1) + 2 * (0, 1, 0) = (5, 2, 1).
  ExpectSamePoint(placed.StartPoint(), {5, 2, 1});
  ExpectSamePoint(placed.EndPoint(), {5, 0, 3});
  // Parameters measure length: pi / 2 on a radius of 2 is an angle of pi / 4, the local point
  // (sqrt(2), sqrt(2)).
  ExpectSamePoint(placed.GetPoint(placed.StartT() + kPi / 2), {5, std::sqrt(2.0), 1 + std::sqrt(2.0)});
  ExpectSamePoint(placed.GetFirstDer(placed.StartT()), {0, 0, 1});
  EXPECT_NEAR(placed.Length(), kPi, 1e-12);
  const CBox3<double> box = placed.Box();
  // The curve lies in the plane x = 5, so its box has no thickness along x and must still count as
  // valid.
  EXPECT_TRUE(box.IsValid());
  EXPECT_NEAR(box.min.x, 5, 1e-12);
  EXPECT_NEAR(box.max.z, 3, 1e-12);

  // Reversing must not touch the caller's curve; cloning copies it.
  placed.Reverse();
  ExpectSamePoint(placed.StartPoint(), {5, 0, 3});
  EXPECT_EQ(static_cast<CArc2d*>(arc.get())->ClockSign(), 1);
  std::unique_ptr<CPlaneCurve3d> copy(placed.Clone());
  EXPECT_NE(copy->Curve(), placed.Curve());
  ASSERT_TRUE(copy->Transform(CMatrix4d::Translation({0, 0, -1})));
  ExpectSamePoint(copy->StartPoint(), {5, 0, 2});
  ExpectSamePoint(placed.StartPoint(), {5, 0, 3});

  // Stretched axes: the length is integrated.
  CPlaneCurve3d stretched({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, arc);
  // Both axes have length 2, which doubles the arc's own length of pi.
  EXPECT_NEAR(stretched.Length(), 2 * kPi, 1e-9);
}

TEST(PlaneCurve3d, InvalidWithoutACurveOrWithParallelAxes) {
  CPlaneCurve3d none({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, nullptr);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.Length(), 0);
  EXPECT_FALSE(none.Box().IsValid());
  // With no curve to reverse, this must simply do nothing harmful.
  none.Reverse();
  // The new curve starts with no references, so the plane curve's own is the only one and frees it
  // at the end.
  CPlaneCurve3d flat({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, new CLine2d({0, 0}, {1, 1}));
  EXPECT_FALSE(flat.IsValid());
  CPlaneCurve3d bad({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, new CLine2d({0, 0}, {0, 0}));
  EXPECT_FALSE(bad.IsValid());
}

TEST(Line3d, LengthParameterAndTransform) {
  CLine3d line({1, 2, 3}, {1, 2, 7});
  ASSERT_TRUE(line.IsValid());
  EXPECT_EQ(line.Length(), 4);
  // The parameter is a length from the start: one unit on from z = 3.
  ExpectSamePoint(line.GetPoint(1), {1, 2, 4});
  ASSERT_TRUE(line.Transform(CMatrix4d::Scaling(2)));
  EXPECT_NEAR(line.Length(), 8, 1e-12);
  ExpectSamePoint(line.EndPoint(), {2, 4, 14});
  line.Reverse();
  ExpectSamePoint(line.StartPoint(), {2, 4, 14});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(CLine3d({0, 0, 0}, {0, 0, 0}).IsValid());
  EXPECT_FALSE(CLine3d({nan, 0, 0}, {1, 0, 0}).IsValid());
}

TEST(Plane, DistancesProjectionAndTransform) {
  const CPlane plane({0, 0, 2}, {0, 0, 5});
  ASSERT_TRUE(plane.IsValid());
  // The given normal (0, 0, 5) is brought to unit length, without which the distances below would
  // be five times too large.
  EXPECT_EQ(plane.GetNormal(), CVec3d(0, 0, 1));
  EXPECT_NEAR(plane.SignedDistance({3, 4, 5}), 3, 1e-12);
  EXPECT_NEAR(plane.SignedDistance({3, 4, -1}), -3, 1e-12);
  ExpectSamePoint(plane.Project({3, 4, 5}), {3, 4, 2});

  // The normal is the cross product of the axes: (1, 0, 0) x (0, 1, 1) = (0, -1, 1), then
  // normalised.
  const CPlane tilted(CCoord3d({1, 1, 1}, {1, 0, 0}, {0, 1, 1}));
  EXPECT_NEAR(tilted.SignedDistance(CVec3d(1, 1, 1) + tilted.GetNormal() * 2.5), 2.5, 1e-12);
  ExpectSamePoint(tilted.GetNormal(), {0, -std::sqrt(0.5), std::sqrt(0.5)});

  // A reflection keeps the positive side positive.
  const CVec3d above(3, 4, 5);
  // The mirror plane is spanned by z and y, so x changes sign.
  const CMatrix4d mirror = CMatrix4d::Reflection(CCoord3d({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  CPlane image = tilted;
  ASSERT_TRUE(image.Transform(mirror));
  // The cross product of two mirrored axes points to the opposite side of the mirrored normal, so
  // a normal recomputed that way would flip the sign of this distance.
  EXPECT_NEAR(image.SignedDistance(mirror.TransformPoint(above)), tilted.SignedDistance(above), 1e-12);
  // The axis (1, 2, 3) is not of unit length; the next check shows that no scale slips into the
  // normal.
  ASSERT_TRUE(image.Transform(CMatrix4d::Rotation({1, 2, 3}, {0, 1, 0}, 0.8)));
  EXPECT_NEAR(image.GetNormal().Length(), 1, 1e-12);

  EXPECT_FALSE(CPlane({0, 0, 0}, {0, 0, 0}).IsValid());
  EXPECT_FALSE(CPlane({0, std::numeric_limits<double>::infinity(), 0}, {0, 0, 1}).IsValid());
}

TEST(Plane, FromAPointAndTwoSpans) {
  // Rising at 30° along x, spanning y: the normal leans back against x.
  const double c = std::cos(0.5235987755982988), sn = std::sin(0.5235987755982988);
  // The spans have lengths 2 and 3 and are normalised, while the two ranges are kept as given.
  // Their cross product (-6 * sn, 0, 6 * c) normalises to (-sn, 0, c).
  const CPlane plane({1, 2, 3}, {2 * c, 0, 2 * sn}, {0, 3, 0}, {-100, 100}, {-5, 5});
  ASSERT_TRUE(plane.IsValid());
  ExpectSamePoint(plane.GetNormal(), {-sn, 0, c});
  ExpectSamePoint(plane.USpan(), {c, 0, sn});
  ExpectSamePoint(plane.VSpan(), {0, 1, 0});
  EXPECT_EQ(plane.URange(), CInterval<double>(-100, 100));
  EXPECT_EQ(plane.VRange(), CInterval<double>(-5, 5));
  // A point reached from the origin along both spans lies in the plane, whatever the steps.
  EXPECT_NEAR(plane.SignedDistance(CVec3d(1, 2, 3) + plane.USpan() * 7 + plane.VSpan() * 2), 0, 1e-12);
  CPlane moved = plane;
  ASSERT_TRUE(moved.Transform(CMatrix4d::Rotation({0, 0, 1}, {0, 0, 0}, 1.5707963267948966)));
  // A quarter turn about z takes (0, 1, 0) to (-1, 0, 0), so the spans turn along with the plane.
  ExpectSamePoint(moved.VSpan(), {-1, 0, 0});
  // Parallel spans have a zero cross product and so no normal; the next case fails for a range
  // whose lower bound exceeds its upper one.
  EXPECT_FALSE(CPlane({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-1, 1}, {-1, 1}).IsValid());
  EXPECT_FALSE(CPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, -1}, {-1, 1}).IsValid());
  EXPECT_FALSE(CPlane({0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}, {-1, 1}, {-1, 1}).IsValid());
}

}  // namespace
