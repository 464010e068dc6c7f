/*
 * Checks the builders of wall and beam cross-sections, with and without an arch, against corners
 * and areas worked out by hand. Corners turns a chain into its start points, OnlyArc picks out its
 * arc, and ExpectUsableSection then checks that the whole shape survives mirroring and a boolean
 * union. The corner lists fix the order in which a loop is built as well as its shape. Where an
 * arch lies off the section or is switched off, the builders fall back to the plain outline; where
 * it would spoil the loop or a dimension is unusable, they return null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/values/Pi.h"
#include "support/ExpectPoint.h"
#include "tova/ShapeBuilders.h"

using namespace kora;
using kora::testing::ExpectPoints;
using kora::testing::ExpectSamePoint;

namespace {

using kora::kPi;

// Only start points are collected, which gives each corner of a closed loop once. For an open
// chain the final end point is missing and has to be checked separately.
std::vector<CVec2d> Corners(const CCoedgeList* chain) {
  std::vector<CVec2d> corners;
  for (int i = 0; i < chain->CoedgeCount(); ++i) corners.push_back(chain->GetCurve(i)->StartPoint());
  return corners;
}

// The one arc of the loop, which must exist.
const CArc2d* OnlyArc(const CCoedgeList* chain) {
  // The result points into the chain, so the chain has to outlive it. EXPECT is used because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  const CArc2d* arc = nullptr;
  for (int i = 0; i < chain->CoedgeCount(); ++i)
    if (chain->GetCurve(i)->Type() == CCurve2d::kArc) {
      EXPECT_EQ(arc, nullptr) << "a second arc at " << i;
      arc = static_cast<const CArc2d*>(chain->GetCurve(i));
    }
  EXPECT_NE(arc, nullptr);
  return arc;
}

// A section as downstream code uses it: one valid counter-clockwise loop of
// the expected area, whose image mirrored across the vertical line through
// its right-most point unites with it into twice the area.
void ExpectUsableSection(const CPolygon* section, double area, const std::string& name) {
  // ASSERT leaves this helper only, so a caller's loop goes on with its next case after a failure.
  ASSERT_NE(section, nullptr) << name;
  ASSERT_EQ(section->LoopCount(), 1) << name;
  EXPECT_TRUE(section->IsValid(0x101F)) << name << " fails 0x" << std::hex << section->FailedChecks(0x101F);
  EXPECT_NEAR(section->Area(), area, 1e-3) << name;
  // Passing the same point as both origin and target makes the copy a pure mirror image with no
  // shift.
  const CVec2d right(section->Box().max.x, 0);
  const CRefPtr<CPolygon> image = TransPolygon(section, right, right, 0, true);
  EXPECT_TRUE(image->IsValid(0x101F)) << name;
  EXPECT_NEAR(image->Area(), area, 1e-3) << name;
  const CRefPtr<CPolygon> both = CBooleanOperate2D().Unite(section, image);
  ASSERT_NE(both, nullptr) << name;
  // The two halves share nothing but the mirror line, so the areas must add up exactly. An overlap
  // or a lost half would show as a smaller total.
  EXPECT_NEAR(both->Area(), 2 * area, 1e-3) << name;
}

TEST(WallSection, CornersFollowTheSidesThatExist) {
  const CRefPtr<CPolygon> full = createWallSeciton(2, 3, 0.5, 4, 0);
  ExpectPoints(Corners(full->GetLoop(0)), {{0, 3}, {0, 0}, {2, 0.5}, {2, 4.5}}, "both sides");
  // The bounding rectangle of 9 less the triangle below the sloping base (0.5) and the one above
  // the sloping top (1.5) leaves 7.
  ExpectUsableSection(full, 2 * 4.5 - 0.5 * 2 * 0.5 - 0.5 * 2 * 1.5, "both sides");

  // Without a left side the corner (0, 3) would coincide with (0, 0), so it is dropped and a
  // triangle remains.
  const CRefPtr<CPolygon> noLeft = createWallSeciton(2, 0, 0.5, 4, 0);
  ExpectPoints(Corners(noLeft->GetLoop(0)), {{0, 0}, {2, 0.5}, {2, 4.5}}, "no left side");

  // Tilted: heights and the right base divided by cos(tilt).
  const double c = std::cos(0.5);
  const CRefPtr<CPolygon> tilted = createWallSeciton(2, 3, 0.5, 4, 0.5);
  // Only the vertical values are divided by the cosine; the width stays 2.
  ExpectPoints(Corners(tilted->GetLoop(0)), {{0, 3 / c}, {0, 0}, {2, 0.5 / c}, {2, 4.5 / c}}, "tilted");

  EXPECT_EQ(createWallSeciton(2, 0, 0.5, 0, 0), nullptr);
  EXPECT_EQ(createWallSeciton(0, 3, 0.5, 4, 0), nullptr);
  EXPECT_EQ(createWallSeciton(std::nan(""), 3, 0.5, 4, 0), nullptr);
}

// One row of the arch table: the eight numbers go to the builder in this order, and the rest is
// what the result must show.
struct ArchCase {
  std::string name;
  double w, hl, b, hr, c, r, f, s;
  std::vector<CVec2d> corners;
  CVec2d centre;
  int sense;
  double area;
};

TEST(ArchWallSection, TheThreeCasesGiveTheirCornersAndArc) {
  // The cut is 2 below the centre of a circle of radius 4, so half the opening angle is acos(2 /
  // 4). The sector of 16 × acos(0.5) less the triangle of 2 × √12 gives about 9.83.
  const double segment = 16 * std::acos(0.5) - 2 * std::sqrt(12.0);  // below y = 3 in the circle about (5, 5)
  // The sense follows the arch: counter-clockwise where it rises above the wall, clockwise where
  // it cuts into it. In the third row the arc peaks at 3 + 2 = 5, which puts the centre at 5 − 4 =
  // 1, and the sides come down to that height. In the last row the circle reaches past x = 0, so
  // the arc ends on the left side at 3 + √12 and half a segment of the same size as above is lost.
  const std::vector<ArchCase> cases = {
      {"raised semicircle", 10, 3, 0, 3, 5, 4, 4, 4,
       {{1, 3}, {0, 3}, {0, 0}, {10, 0}, {10, 3}, {9, 3}}, {5, 3}, 1, 30 + 8 * kPi},
      {"lowered semicircle", 10, 6, 0, 6, 5, 4, -4, 4,
       {{1, 6}, {0, 6}, {0, 0}, {10, 0}, {10, 6}, {9, 6}}, {5, 6}, -1, 60 - 8 * kPi},
      {"raised, sides cut to the centre height", 10, 3, 0, 3, 5, 4, 2, 3.4641,
       {{1, 1}, {0, 1}, {0, 0}, {10, 0}, {10, 1}, {9, 1}}, {5, 1}, 1, 10 + 8 * kPi},
      {"lowered", 10, 3, 0, 3, 5, 4, -2, 3.4641,
       {{5 - std::sqrt(12.0), 3}, {0, 3}, {0, 0}, {10, 0}, {10, 3}, {5 + std::sqrt(12.0), 3}}, {5, 5}, -1,
       30 - segment},
      {"raised semicircle through the left side", 10, 3, 0, 3, 2, 4, 4, 4,
       {{0, 3 + std::sqrt(12.0)}, {0, 0}, {10, 0}, {10, 3}, {6, 3}}, {2, 3}, 1,
       30 + 8 * kPi - (16 * std::acos(0.5) - 2 * std::sqrt(12.0)) / 2},
  };
  for (const ArchCase& k : cases) {
    const CRefPtr<CPolygon> section = createArchWallSeciton(k.w, k.hl, k.b, k.hr, k.c, k.r, k.f, k.s, 0);
    ASSERT_NE(section, nullptr) << k.name;
    ExpectPoints(Corners(section->GetLoop(0)), k.corners, k.name);
    const CArc2d* arc = OnlyArc(section->GetLoop(0));
    ExpectSamePoint(arc->Center(), k.centre, 1e-9);
    EXPECT_EQ(arc->ClockSign(), k.sense) << k.name;
    ExpectUsableSection(section, k.area, k.name);
  }
}

// With radius 4 the axes −5 and 15 give spans of −9 to −1 and 11 to 19, both clear of the wall
// from 0 to 10. The tilt of 0.2 must still be applied in the fallback.
TEST(ArchWallSection, ASpanOutsideTheWallGivesThePlainSection) {
  const CRefPtr<CPolygon> plain = createWallSeciton(10, 3, 0, 3, 0.2);
  for (double axis : {-5.0, 15.0}) {
    const CRefPtr<CPolygon> section = createArchWallSeciton(10, 3, 0, 3, axis, 4, 4, 4, 0.2);
    ExpectPoints(Corners(section->GetLoop(0)), Corners(plain->GetLoop(0)), "axis outside");
  }
}

// A circle of radius 4 about (5, 3) reaches down to y = −1, below the bottom edge at 0. The same
// arch in a wall 6 high stops at y = 2 and is accepted in the table above.
TEST(ArchWallSection, AnArchThatBreaksTheLoopGivesNull) {
  // Sunk below the bottom edge: the arc crosses it.
  EXPECT_EQ(createArchWallSeciton(10, 3, 0, 3, 5, 4, -4, 4, 0), nullptr);
  EXPECT_EQ(createArchWallSeciton(10, 3, 0, 3, 5, std::nan(""), 2, 3, 0), nullptr);
  EXPECT_EQ(createArchWallSeciton(10, 3, 0, 3, 5, 0, 0, 0, 0), nullptr);
}

TEST(RingArchBeamSection, FollowsTheArchAsABand) {
  const CRefPtr<CPolygon> beam = createRingArchBeamSeciton(10, 1, 5, 6, 2, 5.657);
  ASSERT_NE(beam, nullptr);
  const CCoedgeList* loop = beam->GetLoop(0);
  // The ends are cut along radii from the centre (5, −4). The outer end at x = 0 is at −4 + √(36 −
  // 25) = −0.6834, and scaling that radius by 5 / 6 gives the inner corner (0.8333, −1.2362). The
  // values are rounded to four decimals, hence the wider tolerance.
  ExpectPoints(Corners(loop), {{0, -0.6834}, {0.8333, -1.2362}, {9.1667, -1.2362}, {10, -0.6834}}, "raised",
               1e-4);
  ASSERT_EQ(loop->GetCurve(1)->Type(), CCurve2d::kArc);
  ASSERT_EQ(loop->GetCurve(3)->Type(), CCurve2d::kArc);
  const auto* inner = static_cast<const CArc2d*>(loop->GetCurve(1));
  const auto* outer = static_cast<const CArc2d*>(loop->GetCurve(3));
  ExpectSamePoint(inner->Center(), {5, -4});
  ExpectSamePoint(outer->Center(), {5, -4});
  // The loop runs left to right along the inner arc and back along the outer one, so the two arcs
  // have opposite senses although they share a centre.
  EXPECT_EQ(inner->ClockSign(), -1);
  EXPECT_EQ(outer->ClockSign(), 1);
  EXPECT_NEAR(inner->Radius(), 5, 1e-9);
  EXPECT_NEAR(outer->Radius(), 6, 1e-9);
  // Half the opening angle has the sides 5, from the axis to the end of the beam, and √(36 − 25) =
  // √11.
  const double sweep = 2 * std::atan2(5, std::sqrt(11.0));
  ExpectUsableSection(beam, sweep * (36 - 25) / 2, "raised band");
}

TEST(RingArchBeamSection, StraightPartsBesideTheArchAndTheFallback) {
  // The arch in the middle of a longer beam, raised and lowered: both valid
  // and counter-clockwise, with the straight beam on either side.
  for (double rise : {2.0, -1.0}) {
    // Half the chord of a circle of radius 6 whose centre is 6 − 2 = 4 from the chord for the
    // raised arch, and 6 − 1 = 5 for the lowered one.
    const double s = rise > 0 ? std::sqrt(36 - 16.0) : std::sqrt(36 - 25.0);
    const CRefPtr<CPolygon> beam = createRingArchBeamSeciton(20, 1, 10, 6, rise, s);
    ASSERT_NE(beam, nullptr) << rise;
    EXPECT_TRUE(beam->IsValid(0x101F)) << rise;
    EXPECT_GT(beam->Area(), 0) << rise;
    const CBox2d box = beam->Box();
    EXPECT_NEAR(box.min.x, 0, 1e-9);
    EXPECT_NEAR(box.max.x, 20, 1e-9);
  }
  // An arch about x = 20 with radius 6 starts at 14 at the earliest, past the beam's end at 10.
  const CRefPtr<CPolygon> plain = createRingArchBeamSeciton(10, 1, 20, 6, 2, 5.657);
  ExpectPoints(Corners(plain->GetLoop(0)), {{0, 1}, {0, 0}, {10, 0}, {10, 1}}, "no arch");
  EXPECT_EQ(createRingArchBeamSeciton(10, 1, 5, std::nan(""), 2, 5.657), nullptr);
}

TEST(AbnormityArchBeam, StraightArcStraightRaisedByTheBaseHeight) {
  const CRefPtr<CLoop> chain = createAbnormityArchBeamCoedge(10, 3, true, 2, 8, 5, 2);
  ASSERT_EQ(chain->CoedgeCount(), 3);
  ExpectPoints(Corners(chain), {{0, 3}, {2, 3}, {8, 3}}, "arched");
  // The chain is open, so its last point does not appear among the corners.
  ExpectSamePoint(chain->EndPoint(), {10, 3});
  const auto* arc = static_cast<const CArc2d*>(chain->GetCurve(1));
  // The centre is midway between 2 and 8, and 5 − 2 = 3 below the base height of 3.
  ExpectSamePoint(arc->Center(), {5, 0});
  EXPECT_EQ(arc->ClockSign(), -1);
  ExpectSamePoint(arc->EndPoint(), {8, 3});
  EXPECT_TRUE(chain->IsConnected());

  // Springing beyond the end: the arc stops at x = 10 on its circle.
  const CRefPtr<CLoop> clipped = createAbnormityArchBeamCoedge(10, 3, true, 4, 12, 5, 2);
  // The arc already ends at the beam's end, so no straight part follows it.
  ASSERT_EQ(clipped->CoedgeCount(), 2);
  // The centre is (8, 0) and the arc starts at (4, 3), 5 away. At x = 10 that circle is at √(25 −
  // 4) = √21.
  ExpectSamePoint(clipped->EndPoint(), {10, 3 - 3 + std::sqrt(21.0)});

  // Springing at 0: a zero-length stop keeps the chain's shape and validity.
  const CRefPtr<CLoop> atZero = createAbnormityArchBeamCoedge(10, 0, true, 0, 8, -5, -1);
  // The empty first part still counts, so the arc is at index 1 whether or not the arch starts at
  // 0.
  ASSERT_EQ(atZero->CoedgeCount(), 3);
  EXPECT_TRUE(atZero->GetCurve(0)->IsValid());
  // Negative figures turn the arch downwards, which reverses the sense from −1 to 1.
  EXPECT_EQ(static_cast<const CArc2d*>(atZero->GetCurve(1))->ClockSign(), 1);

  // Three inputs fall back to one straight line at the base height: the arch switched off, its
  // ends in the wrong order, and a start before the beam begins.
  for (const CRefPtr<CLoop>& line :
       {CRefPtr<CLoop>(createAbnormityArchBeamCoedge(10, 3, false, 2, 8, 5, 2)),
        CRefPtr<CLoop>(createAbnormityArchBeamCoedge(10, 3, true, 8, 2, 5, 2)),
        CRefPtr<CLoop>(createAbnormityArchBeamCoedge(10, 3, true, -1, 8, 5, 2))}) {
    ASSERT_EQ(line->CoedgeCount(), 1);
    ExpectSamePoint(line->StartPoint(), {0, 3});
    ExpectSamePoint(line->EndPoint(), {10, 3});
  }
}

}  // namespace
