/*
 * Checks the functions that build polygons and curves from a few dimensions: rectangles, circles,
 * ellipses, arcs by kind, half rings, frames, bands along curves and moved copies. Results are
 * mostly judged by area, bounding box, loop count and orientation, which do not depend on where a
 * loop starts. Input that cannot give a shape mostly yields null, but some builders return an
 * empty polygon or replace the value, and those differences are pinned down as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "support/ExpectPoint.h"
#include "tova/ShapeBuilders.h"

using namespace kora;
using kora::testing::ExpectSamePoint;
using kora::testing::kPi;

namespace {

TEST(ShapeBuilders, RectanglesCirclesAndEllipses) {
  const CRefPtr<CPolygon> box = createRectangle(4, 2, {1, 1});
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsRectangle());
  EXPECT_NEAR(box->Area(), 8, 1e-12);
  ExpectSamePoint(box->Box().Center(), {1, 1});
  EXPECT_EQ(createRectangle(0, 2, {1, 1}), nullptr);

  const CLine2d base({0, 0}, {10, 0});
  const CRefPtr<CPolygon> band = createRectangle(base, 1, 0);
  ASSERT_NE(band, nullptr);
  // The base is 10 long, so an area of 20 means a band 2 wide for the argument 1.
  EXPECT_NEAR(band->Area(), 20, 1e-12);

  const CRefPtr<CPolygon> circle = createCircle(2, {3, 4});
  ASSERT_EQ(circle->LoopCount(), 1);
  EXPECT_TRUE(circle->IsCircle());
  EXPECT_NEAR(circle->Area(), 4 * kPi, 1e-9);
  // Unlike the rectangle, a circle with an unusable radius is an empty polygon and not null, so
  // callers have to look at the loop count. The radius 1e-7 shows that a tiny positive value is
  // refused too.
  for (double r : {0.0, 1e-7, -1.0, std::nan("")}) {
    const CRefPtr<CPolygon> empty = createCircle(r, {0, 0});
    ASSERT_NE(empty, nullptr) << r;
    EXPECT_EQ(empty->LoopCount(), 0) << r;
  }

  // Centre (the fourth argument) at (1, 1), first axis along (0, 1).
  const CRefPtr<CPolygon> ellipse = createEllipse({0, 1}, 3, 1, {1, 1});
  ASSERT_EQ(ellipse->GetLoop(0)->CoedgeCount(), 2);
  EXPECT_TRUE(ellipse->IsEllipse());
  EXPECT_TRUE(ellipse->IsValid(0x101F));
  EXPECT_NEAR(ellipse->Area(), 3 * kPi, 1e-9);
  // The radius of 3 belongs to the first axis, which points along y, so the height is 2 × 3 = 6.
  EXPECT_NEAR(ellipse->Box().Height(), 6, 1e-9);
}

TEST(ShapeBuilders, CurvesByKind) {
  // Kind 0 joins the first two points; the third point and the radius of 5 have no effect on the
  // length of 2.
  const CRefPtr<CCurve2d> line = createCurve({0, 0}, {2, 0}, {9, 9}, 5, 0);
  ASSERT_EQ(line->Type(), CCurve2d::kLine);
  EXPECT_NEAR(line->Length(), 2, 1e-12);
  // Kinds 1 to 4 are the arc types: sense and sweep.
  const struct {
    int kind;
    int sense;
    bool major;
  } arcs[] = {{1, 1, false}, {2, -1, false}, {3, 1, true}, {4, -1, true}};
  for (const auto& k : arcs) {
    const CRefPtr<CCurve2d> c = createCurve({0, 0}, {2, 0}, {9, 9}, 2, k.kind);
    ASSERT_NE(c, nullptr) << k.kind;
    ASSERT_EQ(c->Type(), CCurve2d::kArc);
    const auto* arc = static_cast<const CArc2d*>(c.get());
    EXPECT_EQ(arc->ClockSign(), k.sense) << k.kind;
    // A chord of 2 on a circle of radius 2 spans 60 degrees the short way and 300 the long way, so
    // comparing the sweep with half a turn tells the two apart.
    EXPECT_EQ(arc->SweepAngle() > kPi, k.major) << k.kind;
    ExpectSamePoint(arc->EndPoint(), {2, 0});
  }
  // Kind 5 runs through all three points, and the radius argument of 0 does not matter: the points
  // lie on the unit circle about the origin.
  const CRefPtr<CCurve2d> through = createCurve({-1, 0}, {0, 1}, {1, 0}, 0, 5);
  ASSERT_NE(through, nullptr);
  ExpectSamePoint(static_cast<const CArc2d*>(through.get())->Center(), {0, 0});
  EXPECT_EQ(createCurve({0, 0}, {1, 0}, {2, 0}, 0, 5), nullptr);  // collinear
  EXPECT_EQ(createCurve({0, 0}, {2, 0}, {0, 0}, 0.5, 1), nullptr);  // radius below half the chord
  EXPECT_EQ(createCurve({0, 0}, {2, 0}, {0, 0}, 2, 6), nullptr);
}

TEST(ShapeBuilders, HalfRingsAreCounterClockwiseHalvesOfTheAnnulus) {
  for (double sign : {1.0, -1.0}) {
    // Both radii carry the sign, and the sign selects the half.
    const CRefPtr<CPolygon> ring = createHarfRingPoly(2 * sign, 1 * sign);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsValid(0x101F)) << sign;
    // The lower half must be counter-clockwise too; simply mirroring the upper half would turn the
    // loop round.
    EXPECT_EQ(ring->GetLoop(0)->ClockSign(), 1) << sign;
    // Half of the ring between radii 2 and 1: π × (4 − 1) / 2.
    EXPECT_NEAR(ring->Area(), 1.5 * kPi, 1e-9) << sign;
    CVec2d centre;
    // The centre is filled in through the argument, so the call has to succeed before the value is
    // read.
    ASSERT_TRUE(ring->Barycentre(centre));
    EXPECT_GT(centre.y * sign, 0.5) << "upper half for positive radii";
  }
}

TEST(ShapeBuilders, FramesHaveAHoleWhenThereIsRoom) {
  const CRefPtr<CPolygon> input = kora::testing::PolygonOf(
      {kora::testing::Rectangle(0, 0, 10, 6), kora::testing::Rectangle(20, 0, 21, 1, false)});
  const CRefPtr<CPolygon> frame = framePolygon(input, 1);
  ASSERT_NE(frame, nullptr);
  // The big loop gets its 8 × 4 hole; the small clockwise loop becomes a
  // solid counter-clockwise outer loop (1 × 1 is not above 2 × 1).
  ASSERT_EQ(frame->LoopCount(), 3);
  EXPECT_EQ(frame->GetLoop(0)->ClockSign(), 1);
  // The hole directly follows the outer loop it belongs to, and the next outer loop comes after
  // it.
  EXPECT_EQ(frame->GetLoop(1)->ClockSign(), -1);
  EXPECT_EQ(frame->GetLoop(2)->ClockSign(), 1);
  EXPECT_NEAR(frame->Area(), 60 - 32 + 1, 1e-9);
  EXPECT_TRUE(frame->IsValid(0x101F));
  EXPECT_EQ(framePolygon(nullptr, 1), nullptr);

  EXPECT_EQ(frameThickness(0), 2.0);
  // Zero of either sign is replaced by 2.0, while NaN, which equals nothing, passes through
  // unchanged.
  EXPECT_EQ(frameThickness(-0.0), 2.0);
  EXPECT_EQ(frameThickness(0.5), 0.5);
  EXPECT_TRUE(std::isnan(frameThickness(std::nan(""))));
}

TEST(ShapeBuilders, BandsAlongCurves) {
  const CLine2d line({0, 0}, {10, 0});
  // The band is 3 wide, with 1 of it to the left of the line's direction and the remaining 2 to
  // the right, hence y from −2 to 1.
  const CRefPtr<CPolygon> band = createCurveWorldPoly(&line, 3, 1);
  ASSERT_NE(band, nullptr);
  EXPECT_NEAR(band->Area(), 30, 1e-9);
  EXPECT_NEAR(band->Box().max.y, 1, 1e-9);
  EXPECT_NEAR(band->Box().min.y, -2, 1e-9);

  const CArc2d circle({0, 0}, 5, 0, 2 * kPi, 1);
  const CRefPtr<CPolygon> ring = createCurveWorldPoly(&circle, 2, 1);
  ASSERT_NE(ring, nullptr);
  // A full circle has no ends to close off, so the band becomes a ring of two loops, with radii 5
  // + 1 = 6 and 5 − 1 = 4.
  ASSERT_EQ(ring->LoopCount(), 2);
  EXPECT_EQ(ring->GetLoop(0)->ClockSign(), 1);
  EXPECT_NEAR(ring->Area(), kPi * (36 - 16), 1e-6);

  const CLine2d stop({0, 0}, {1, 0}, {0, 0});
  EXPECT_EQ(createCurveWorldPoly(&stop, 3, 1), nullptr);
  EXPECT_EQ(createCurveWorldPoly(nullptr, 3, 1), nullptr);
}

TEST(ShapeBuilders, TransPolygonMirrorsRotatesThenMoves) {
  const CRefPtr<CPolygon> square = kora::testing::PolygonOf({kora::testing::Rectangle(1, 0, 3, 1)});
  // Mirrored across x = 1, then moved from (1, 0) to (5, 5).
  const CRefPtr<CPolygon> mirrored = TransPolygon(square, {1, 0}, {5, 5}, 0, true);
  // Mirroring reverses the turning sense of a loop, so the copy is checked for validity and not
  // just for its extent.
  EXPECT_TRUE(mirrored->IsValid(0x101F));
  EXPECT_NEAR(mirrored->Area(), 2, 1e-12);
  // Mirroring takes x from 1..3 to −1..1, and the move by (4, 5) then gives 3..5 in x and 5..6 in
  // y. Moving first would mirror about the wrong place.
  ExpectSamePoint(mirrored->Box().min, {3, 5});
  ExpectSamePoint(mirrored->Box().max, {5, 6});
  // Rotated a quarter turn about (1, 0).
  const CRefPtr<CPolygon> turned = TransPolygon(square, {1, 0}, {1, 0}, kPi / 2, false);
  // Relative to (1, 0) the shape spans 0..2 by 0..1; a quarter turn makes that −1..0 by 0..2, and
  // adding the pivot back gives 0..1 by 0..2.
  ExpectSamePoint(turned->Box().min, {0, 0});
  ExpectSamePoint(turned->Box().max, {1, 2});
  // A NaN angle is no rotation.
  const CRefPtr<CPolygon> same = TransPolygon(square, {1, 0}, {1, 0}, std::nan(""), false);
  ExpectSamePoint(same->Box().min, {1, 0});
  EXPECT_EQ(TransPolygon(nullptr, {0, 0}, {0, 0}, 1, true), nullptr);
}

}  // namespace
