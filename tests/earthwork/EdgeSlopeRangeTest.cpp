#include <gtest/gtest.h>

#include <cmath>

#include "earthwork/EarthworkFixtures.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/query/PositionJudge.h"

using namespace earthwork_testing;
using kora::CArc2d;
using kora::CCoedge;
using kora::CLine2d;
using kora::kPi;

namespace {

kora::ValuePosition PositionOf(const CVec2d& p, const CPolygon* polygon) {
  kora::CPositionJudge judge;
  return judge.GetPointPolygonPosition(p, polygon);
}

void ExpectStrip(const CRefPtr<CPolygon>& strip, double area, std::initializer_list<CVec2d> inside,
                 std::initializer_list<CVec2d> outside) {
  ASSERT_TRUE(strip);
  EXPECT_NEAR(strip->Area(), area, 1e-6 * std::fmax(1, area));
  EXPECT_TRUE(strip->IsValid());
  for (const CVec2d& p : inside) EXPECT_EQ(PositionOf(p, strip), kora::ValuePosition(1)) << p.x << " " << p.y;
  for (const CVec2d& p : outside) EXPECT_EQ(PositionOf(p, strip), kora::ValuePosition(3)) << p.x << " " << p.y;
}

class RangePolygons : public ::testing::Test {
 protected:
  void SetUp() override {
    builder.registerPolygon(square);
    builder.registerPolygon(disc);
  }
  CCoedge* Bottom() const { return square->GetLoop(0)->GetCoedge(0); }  // (0,0) → (10,0)

  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> square = Box2d(0, 0, 10, 10);
  // A circle of radius 10 about the origin in two half arcs.
  CRefPtr<CPolygon> disc = kora::testing::PolygonOf({kora::testing::Circle({0, 0}, 10)});
};

TEST_F(RangePolygons, ZeroDistanceAndUnknownCoedgesGiveNull) {
  EXPECT_FALSE(builder.getCommonOffsetPoly(Bottom(), 0));
  EXPECT_FALSE(builder.getCustomOffsetPoly(Bottom(), 1e-9));
  EXPECT_FALSE(builder.createOffsetPoly(Bottom(), 0, 1, 1, false, false));
  EXPECT_FALSE(builder.createHalfOffsetPoly(Bottom(), true, 0, 0));
  EXPECT_FALSE(builder.createRangePoly(Bottom(), nullptr, 0, 0, 0, false, false));
  EXPECT_FALSE(builder.createOffsetPoly(Bottom(), NAN, 0, 0, false, false));
  CRefPtr<CPolygon> stranger = Box2d(0, 0, 1, 1);
  EXPECT_FALSE(builder.createOffsetPoly(stranger->GetLoop(0)->GetCoedge(0), 1, 0, 0, false, false));
  EXPECT_FALSE(builder.getCommonOffsetPoly(nullptr, 1));
  // An open chain registered as a loop has no corners at its ends.
  CRefPtr<CPolygon> open = new CPolygon;
  open->NewLoop()->AddCurve(new CLine2d({0, 0}, {10, 0}));
  open->GetLoop(0)->AddCurve(new CLine2d({10, 0}, {10, 10}));
  builder.registerPolygon(open);
  for (int i = 0; i < 2; ++i) {
    CCoedge* end = open->GetLoop(0)->GetCoedge(i);
    EXPECT_FALSE(builder.createOffsetPoly(end, 1, 1, 1, false, false));
    for (CRefPtr<CPolygon> strip : {builder.createHalfOffsetPoly(end, true, 1, 1), builder.getCustomOffsetPoly(end, 1)})
      EXPECT_TRUE(!strip || strip->IsValid());
  }
  EXPECT_EQ(builder.createPolygon(nullptr, 1, 0), nullptr);
}

// Strips end along the neighbours' lines (mitred) unless a stop squares
// them. On this trapezoid every corner is convex: inward strips are
// mitred, outward custom strips end square.
TEST_F(RangePolygons, StripsOfATrapezoid) {
  CRefPtr<CPolygon> trapezoid = kora::testing::PolygonOf({kora::testing::PolylineLoop({{0, 0}, {10, 0}, {7, 5}, {3, 5}})});
  builder.registerPolygon(trapezoid);
  CCoedge* bottom = trapezoid->GetLoop(0)->GetCoedge(0);
  ExpectStrip(builder.getCommonOffsetPoly(bottom, 2), 17.6, {{5, 1}, {1.5, 1.5}}, {{1, 1.9}, {5, -1}, {5, 3}});
  ExpectStrip(builder.getCommonOffsetPoly(bottom, -2), 22.4, {{5, -1}, {-1, -1.9}}, {{5, 1}, {-0.5, -0.5}});
  ExpectStrip(builder.getCustomOffsetPoly(bottom, 2), 17.6, {{5, 1}}, {{1, 1.9}});
  ExpectStrip(builder.getCustomOffsetPoly(bottom, -2), 20, {{5, -1}, {0.5, -1}}, {{-0.5, -1}, {10.5, -1}, {5, 1}});
  // No partner offsets: the custom strips, cleaned.
  ExpectStrip(builder.createOffsetPoly(bottom, 2, 0, 0, false, false), 17.6, {{5, 1}}, {{1, 1.9}});
  ExpectStrip(builder.createOffsetPoly(bottom, -2, 0, 0, false, false), 20, {{5, -1}}, {{-0.5, -1}});
  ExpectStrip(builder.createRangePoly(bottom, nullptr, -2, 0, 0, false, false), 20, {{5, -1}}, {{-0.5, -1}});
}

TEST_F(RangePolygons, OutwardStripFollowsAPartnersOffset) {
  // A partner of the same kind at a convex corner: both strips end square
  // there (the corner piece is the corner body's).
  ExpectStrip(builder.createOffsetPoly(Bottom(), -2, -2, -2, true, true), 20, {{5, -1}, {0.5, -1}},
              {{-1, -1}, {11, -1}, {5, 1}});
  // A partner of another kind reaching farther: the strip runs on under it.
  ExpectStrip(builder.createOffsetPoly(Bottom(), -2, -4, 0, false, false), 28, {{5, -1}, {-3, -1}},
              {{-4.5, -1}, {10.5, -1}, {5, 1}});
  // A positive partner offset at a convex corner counts only for a partner of the same kind.
  ExpectStrip(builder.createOffsetPoly(Bottom(), -2, 3, 3, false, false), 20, {{5, -1}}, {{-0.5, -1}});
}

TEST_F(RangePolygons, HalfStripEndsSquareAtTheMiddle) {
  CRefPtr<CPolygon> first = builder.createHalfOffsetPoly(Bottom(), true, 2, 0);
  ExpectStrip(first, 10, {{4, 1}, {0.5, 1}}, {{5.5, 1}, {4, 2.5}});
  EXPECT_NEAR(first->Box().max.x, 5, 1e-9);
  CRefPtr<CPolygon> second = builder.createHalfOffsetPoly(Bottom(), false, -2, 0);
  ExpectStrip(second, 10, {{6, -1}, {9.5, -1}}, {{4.5, -1}, {10.5, -1}});
  EXPECT_NEAR(second->Box().min.x, 5, 1e-9);
}

TEST_F(RangePolygons, RangeWithATwinTakesBothSides) {
  CRefPtr<CPolygon> slope = Box2d(0, -4, 10, 0);
  builder.registerPolygon(slope);
  CCoedge* twin = slope->GetLoop(0)->GetCoedge(2);  // (10,0) → (0,0)
  // Neither flag: the twin's strip, offset into the slope polygon.
  ExpectStrip(builder.createRangePoly(Bottom(), twin, -2, 0, 0, false, false), 20, {{5, -1}, {0.5, -1}},
              {{5, 1}, {5, -3}});
  // One flag: half from each side, square at the middle.
  CRefPtr<CPolygon> halves = builder.createRangePoly(Bottom(), twin, -2, 0, 0, true, false);
  ASSERT_TRUE(halves);
  EXPECT_TRUE(halves->IsValid());
  EXPECT_EQ(PositionOf({2, -1}, halves), kora::ValuePosition(1));
  EXPECT_EQ(PositionOf({8, -1}, halves), kora::ValuePosition(1));
  EXPECT_EQ(PositionOf({5, 1}, halves), kora::ValuePosition(3));
}

TEST_F(RangePolygons, StripsAlongArcs) {
  CCoedge* upper = disc->GetLoop(0)->GetCoedge(0);  // the half circle through (0, 10)
  // Tangent joints are not convex corners: the strip ends square.
  ExpectStrip(builder.getCustomOffsetPoly(upper, 2), kPi * (100 - 64) / 2, {{0, 9}}, {{0, 7}, {-9, -0.5}, {0, -9}});
  ExpectStrip(builder.createOffsetPoly(upper, -3, 0, 0, false, false), kPi * (169 - 100) / 2, {{0, 11}},
              {{0, 9}, {-11, -0.5}});
  // Past the centre the strip is the half disc.
  ExpectStrip(builder.createOffsetPoly(upper, 12, 0, 0, false, false), kPi * 100 / 2, {{0, 5}, {0, 0.5}},
              {{0, -0.5}});
}

TEST_F(RangePolygons, BandsAlongCurves) {
  CRefPtr<kora::CCurve2d> line = new CLine2d({0, 0}, {10, 0});
  ExpectStrip(builder.createPolygon(line, 2, 1), 30, {{5, 1.5}, {5, -0.5}}, {{5, 2.5}});
  // A counter-clockwise half circle of radius 3 widened past its centre: the
  // sector of the far offset, not an invalid band.
  CRefPtr<kora::CCurve2d> left = new CArc2d({0, 0}, 3, -kPi / 2, kPi / 2, 1);
  ExpectStrip(builder.createPolygon(left, 5, 1), kPi * 16 / 2, {{1, 0}, {3.5, 0}}, {{-1, 0}});
  CRefPtr<kora::CCurve2d> right = new CArc2d({0, 0}, 3, kPi / 2, -kPi / 2, -1);
  ExpectStrip(builder.createPolygon(right, 1, 5), kPi * 16 / 2, {{1, 0}, {3.5, 0}}, {{-1, 0}});
  CRefPtr<kora::CCurve2d> point = new CLine2d({0, 0}, {0, 0});
  EXPECT_EQ(builder.createPolygon(point, 1, 1), nullptr);
}

// Several loops: holes of other loops play no part, a hole's own strip lies
// in the region and ends square at its (right-turning) corners.
TEST_F(RangePolygons, StripsOfLoopsOfARegion) {
  CRefPtr<CPolygon> region = kora::testing::PolygonOf({kora::testing::Rectangle(0, 0, 10, 10),
                                                       kora::testing::Rectangle(4, 4, 6, 6, false),
                                                       kora::testing::Rectangle(20, 0, 30, 10)});
  builder.registerPolygon(region);
  ExpectStrip(builder.createOffsetPoly(region->GetLoop(0)->GetCoedge(0), 2, 0, 0, false, false), 20, {{5, 1}},
              {{5, 3}, {25, 1}});
  CCoedge* holeSide = region->GetLoop(1)->GetCoedge(0);  // (4,4) → (4,6)
  ExpectStrip(builder.createOffsetPoly(holeSide, 1, 0, 0, false, false), 2, {{3.5, 5}}, {{4.5, 5}, {3.5, 6.5}});
  ExpectStrip(builder.createOffsetPoly(region->GetLoop(2)->GetCoedge(2), -3, 0, 0, false, false), 30, {{25, 11}},
              {{25, 9}});
}

TEST_F(RangePolygons, RangeWithATwinAndBothPartners) {
  CRefPtr<CPolygon> slope = Box2d(-4, -4, 14, 0);
  builder.registerPolygon(slope);
  CCoedge* twin = slope->GetLoop(0)->GetCoedge(2);  // (14,0) → (-4,0)
  // Both partners of the same kind: the coedge's own strip, square at its convex corners.
  ExpectStrip(builder.createRangePoly(Bottom(), twin, -2, -2, -2, true, true), 20, {{5, -1}, {0.5, -1}},
              {{-1, -1}, {11, -1}, {5, 1}});
  // Only the end partner: the twin's first half up to the middle, the coedge's second half.
  CRefPtr<CPolygon> halves = builder.createRangePoly(Bottom(), twin, -2, 0, 0, false, true);
  ASSERT_TRUE(halves);
  EXPECT_TRUE(halves->IsValid());
  EXPECT_EQ(PositionOf({8, -1}, halves), kora::ValuePosition(1));
  EXPECT_EQ(PositionOf({5, 1}, halves), kora::ValuePosition(3));
}

}  // namespace
