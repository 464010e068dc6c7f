/*
 * Checks cutting regions with lines, polylines, chains, curves and other polygons, cutting a
 * single curve, the boolean operations, and the crossing points of two boundaries. Small helpers
 * build the input regions, and Out collects what one cut hands over: two parts or a list of
 * pieces, plus the remainder, which is the part of the cutter outside the region. Expected areas
 * and lengths are simple sums that can be redone by hand. Refused cuts must return false and leave
 * the outputs that are checked null or empty, so each call gets its own Out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "support/SplitOutputs.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "tova/IntersectFunc2d.h"

using namespace kora;
using F = TovaIntersectFunc2d;

namespace {

// The flag closes the chain from the last point back to the first. Point order sets the direction:
// counter-clockwise for an outline, clockwise for a hole. The raw pointer is meant to go straight
// into a polygon through Region.
CLoop* Ring(const std::vector<CVec2d>& points) { return new CLoop(points, true); }

CRefPtr<CPolygon> Region(std::initializer_list<CLoop*> loops) {
  CRefPtr<CPolygon> p = new CPolygon;
  for (CLoop* l : loops) p->AddLoop(l);
  return p;
}

// Needs x0 < x1 and y0 < y1; the corners then run counter-clockwise, as an outline must.
CRefPtr<CPolygon> Square(double x0, double y0, double x1, double y1) {
  return Region({Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})});
}

// What a cut hands over, with the sorted areas of its pieces.
struct Out : kora::testing::SplitOutputs {
  // Sorting makes the comparison independent of the order in which the pieces arrive. Each piece
  // is also checked for validity on the way, so calling this is a test in itself.
  std::vector<double> Areas() const {
    std::vector<double> a;
    for (const CPolygon* p : pieces) {
      EXPECT_TRUE(p->IsValid());
      a.push_back(p->Area());
    }
    std::sort(a.begin(), a.end());
    return a;
  }
};

void ExpectAreas(const std::vector<double>& got, const std::vector<double>& want) {
  // A failed ASSERT leaves just this helper, which is enough to keep the loop from reading past
  // the end of got; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST(PolygonCut, LineCutGivesTheLeftPartFirst) {
  const CRefPtr<CPolygon> square = Square(0, 0, 4, 4);
  // Runs east at y = 1, so its left is the upper part: 4 x 3 = 12 comes first and 4 x 1 = 4
  // second.
  const CLine2d east({-1, 1}, {5, 1});
  Out out;
  ASSERT_TRUE(F::cut(square, &east, &out.first, &out.second, &out.remainder));
  EXPECT_NEAR(out.first->Area(), 12, 1e-12);
  EXPECT_NEAR(out.second->Area(), 4, 1e-12);
  ASSERT_NE(out.remainder, nullptr);
  // The line is 6 long and 4 of that lies inside the square, which leaves 1 on either side.
  EXPECT_NEAR(out.remainder->Length(), 2, 1e-12);

  // A line ending inside is prolonged to the boundary.
  const CLine2d stub({-1, 1}, {1, 1});
  Out prolonged;
  ASSERT_TRUE(F::cut(square, &stub, &prolonged.first, &prolonged.second, &prolonged.remainder));
  EXPECT_NEAR(prolonged.first->Area(), 12, 1e-12);
}

TEST(PolygonCut, LineCutRefusals) {
  const CRefPtr<CPolygon> square = Square(0, 0, 4, 4);
  // Passes above the square, whose top is at y = 4, so even when prolonged it does not meet it.
  const CLine2d away({-1, 9}, {5, 9});
  const CLine2d east({-1, 1}, {5, 1});
  Out missed, noLine, noPoly;
  EXPECT_FALSE(F::cut(square, &away, &missed.first, &missed.second, &missed.remainder));
  EXPECT_FALSE(F::cut(square, nullptr, &noLine.first, &noLine.second, &noLine.remainder));
  EXPECT_FALSE(F::cut(nullptr, &east, &noPoly.first, &noPoly.second, &noPoly.remainder));
  // The outputs are checked as well as the return value, because a caller may look at the pointers
  // after a refusal.
  for (const Out* o : {&missed, &noLine, &noPoly}) {
    EXPECT_EQ(o->first, nullptr);
    EXPECT_EQ(o->second, nullptr);
    EXPECT_EQ(o->remainder, nullptr);
  }
}

TEST(PolygonCut, PolylineCuts) {
  // A U whose arms the polyline crosses: three pieces.
  const CRefPtr<CPolygon> u = Region({Ring({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}})});
  Out arms, single, none;
  ASSERT_TRUE(F::linesCut(std::vector<CVec2d>{{-1, 3}, {7, 3}}, u, arms.pieces, &arms.remainder));
  // The U has area 6 x 4 - 2 x 2 = 20. The cut at y = 3 takes the top 2 x 1 off each arm and
  // leaves 16.
  ExpectAreas(arms.Areas(), {2, 2, 16});
  // Of the length 8, the arms cover 4. Outside lie 1 at each end and the 2 across the notch.
  EXPECT_NEAR(arms.remainder->Length(), 4, 1e-12);
  // One point makes no segment, so there is nothing to cut with.
  EXPECT_FALSE(F::linesCut(std::vector<CVec2d>{{1, 1}}, u, single.pieces, &single.remainder));
  EXPECT_FALSE(F::linesCut(std::vector<CVec2d>{{-1, 3}, {7, 3}}, nullptr, none.pieces, &none.remainder));
  EXPECT_TRUE(single.pieces.empty());
  EXPECT_TRUE(none.pieces.empty());
}

TEST(PolygonCut, ChainBoundaryMustBeAValidRegion) {
  // Reaches past the boundary by 1 below and above, which gives the two remainder coedges counted
  // further down.
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList(std::vector<CVec2d>{{2, -1}, {2, 5}});
  const CRefPtr<CCoedgeList> ccw = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
  const CRefPtr<CCoedgeList> cw = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
  // The same points as ccw but without the closing flag, so the side from (0, 4) back to (0, 0) is
  // absent.
  const CRefPtr<CCoedgeList> open = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const CRefPtr<CCoedgeList> empty = new CCoedgeList;
  Out good;
  ASSERT_TRUE(F::linesCut(ccw, cutter, good.pieces, &good.remainder));
  ExpectAreas(good.Areas(), {8, 8});
  EXPECT_EQ(good.remainder->CoedgeCount(), 2);
  // The get() calls and the cast give the entries one pointer type, as the braced list requires.
  // Each entry breaks a single condition: direction, closure, content or existence.
  for (const CCoedgeList* bad : {cw.get(), open.get(), empty.get(), static_cast<CCoedgeList*>(nullptr)}) {
    Out r;
    EXPECT_FALSE(F::linesCut(bad, cutter, r.pieces, &r.remainder));
    EXPECT_TRUE(r.pieces.empty());
  }
  Out noCutter;
  EXPECT_FALSE(F::linesCut(ccw, nullptr, noCutter.pieces, &noCutter.remainder));
}

TEST(PolygonCut, CurvesAndPolygonBoundariesAsCutters) {
  const CRefPtr<CPolygon> square = Square(-2, -2, 2, 2);
  // A line in, then an arc round the centre and out again.
  CLine2d in({-3, 0}, {-1, 0});
  // Goes from angle pi to 0 clockwise, so it passes over the top through (0, 1). The half disc
  // below it, of area pi / 2, therefore joins the lower piece.
  CArc2d round({0, 0}, 1, kPi, 0, -1);
  CLine2d out({1, 0}, {3, 0});
  // Points at objects on the stack that stay the test's own; they are used again for the call
  // without a polygon.
  std::vector<CCurve2d*> curves = {&in, &round, &out};
  Out byCurves;
  ASSERT_TRUE(F::subLines(curves, square, byCurves.pieces, &byCurves.remainder));
  ExpectAreas(byCurves.Areas(), {8 - kPi / 2, 8 + kPi / 2});
  // The cut must keep the arc as an arc with its centre and radius. The areas alone could not tell
  // it from a fine polyline.
  bool arcKept = false;
  for (const CPolygon* p : byCurves.pieces)
    for (int j = 0; j < p->GetLoop(0)->CoedgeCount(); ++j)
      if (auto* a = dynamic_cast<const CArc2d*>(p->GetLoop(0)->GetCurve(j)))
        arcKept = arcKept || (a->Center() == CVec2d(0, 0) && std::fabs(a->Radius() - 1) < 1e-12);
  EXPECT_TRUE(arcKept);
  Out emptyCurves, noPoly;
  EXPECT_FALSE(F::subLines(std::vector<CCurve2d*>{}, square, emptyCurves.pieces, &emptyCurves.remainder));
  EXPECT_FALSE(F::subLines(curves, nullptr, noPoly.pieces, &noPoly.remainder));

  // Every loop of the cutter polygon cuts: a frame inside a square.
  const CRefPtr<CPolygon> big = Square(0, 0, 6, 6);
  // The second ring is listed clockwise, which makes it the hole of the frame.
  const CRefPtr<CPolygon> frame =
      Region({Ring({{1, 1}, {5, 1}, {5, 5}, {1, 5}}), Ring({{2, 2}, {2, 4}, {4, 4}, {4, 2}})});
  Out byPolygon, noCutter;
  ASSERT_TRUE(F::subLines(frame, big, byPolygon.pieces, &byPolygon.remainder));
  // The hole gives 2 x 2 = 4, the frame 16 - 4 = 12, and the rest of the big square 36 - 16 = 20.
  ExpectAreas(byPolygon.Areas(), {4, 12, 20});
  // The frame lies wholly inside the big square, so no part of the cutter is left over.
  EXPECT_EQ(byPolygon.remainder, nullptr);
  EXPECT_FALSE(F::subLines(static_cast<const CPolygon*>(nullptr), big, noCutter.pieces, &noCutter.remainder));
}

TEST(PolygonCut, CurveCutAtItsSingleCrossing) {
  const CLine2d segment({0, 0}, {4, 0});
  const CLine2d vertical({1, -1}, {1, 1});
  const CLine2d atStart({0, -1}, {0, 1});
  const CLine2d away({9, -1}, {9, 1});
  const CLine2d chord({-2, 0.5}, {2, 0.5});
  const CArc2d arc({0, 0}, 1, 0, kPi);  // the chord crosses it twice
  struct Case {
    const char* name;
    const CCurve2d* c;
    const CLine2d* line;
    bool keepSecond;
    double length;  // of the result; −1 for null
  };
  // keepSecond selects the part after the crossing, in the direction of the curve. For a crossing
  // at x = 1 on a segment of length 4 the parts are 3 and 1. A crossing at the start leaves the
  // whole curve after it and nothing before, hence null.
  const Case cases[] = {
      {"after the crossing", &segment, &vertical, true, 3},
      {"before the crossing", &segment, &vertical, false, 1},
      {"crossed at the start, after", &segment, &atStart, true, 4},
      {"crossed at the start, before", &segment, &atStart, false, -1},
      {"no crossing", &segment, &away, true, -1},
      {"two crossings", &arc, &chord, true, -1},
      {"null curve", nullptr, &vertical, true, -1},
      {"null line", &segment, nullptr, false, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CRefPtr<CCurve2d> piece = F::cut(k.c, k.line, k.keepSecond);
    if (k.length < 0) {
      EXPECT_EQ(piece.get(), nullptr);
      continue;
    }
    ASSERT_NE(piece.get(), nullptr);
    // The result is a new object even where the whole curve is kept, as when it is crossed at its
    // start.
    EXPECT_NE(piece.get(), k.c);
    EXPECT_NEAR(piece->Length(), k.length, 1e-12);
  }
  // An arc keeps its circle.
  const CArc2d half({0, 0}, 2, 0, kPi);
  // Crosses the half circle at its top, (0, 2). The part kept is the quarter from there to (-2,
  // 0).
  const CLine2d y({0, -3}, {0, 3});
  CRefPtr<CCurve2d> tail = F::cut(&half, &y, true);
  const auto* a = dynamic_cast<const CArc2d*>(tail.get());
  // The dynamic_cast gives null if the piece is no longer an arc, so this must hold before the
  // radius is read.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Radius(), 2);
  EXPECT_NEAR(a->EndPoint().Distance({-2, 0}), 0, 1e-12);
}

TEST(PolygonCut, BooleanWrappers) {
  // Two squares of area 4 overlapping in a unit square: the difference is 4 - 1 = 3, the
  // intersection 1 and the union 4 + 4 - 1 = 7.
  const CRefPtr<CPolygon> a = Square(0, 0, 2, 2);
  const CRefPtr<CPolygon> b = Square(1, 1, 3, 3);
  const CRefPtr<CPolygon> far = Square(5, 5, 6, 6);
  // Subtracting nothing yields a copy, not the input itself, so caller and result do not share one
  // polygon.
  const CRefPtr<CPolygon> copy = F::subPolygon(a, nullptr);
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), a.get());
  EXPECT_EQ(copy->Area(), 4);
  EXPECT_EQ(F::subPolygon(nullptr, b), nullptr);
  // The temporary CRefPtr holds the new polygon until the end of the statement, long enough to
  // read its area.
  EXPECT_NEAR(CRefPtr<CPolygon>(F::subPolygon(a, b))->Area(), 3, 1e-12);
  EXPECT_NEAR(CRefPtr<CPolygon>(F::intPolygon(a, b))->Area(), 1, 1e-12);
  // An empty intersection is reported as null and not as a polygon without loops.
  EXPECT_EQ(F::intPolygon(a, far), nullptr);
  EXPECT_EQ(F::intPolygon(a, nullptr), nullptr);
  EXPECT_EQ(F::intPolygon(nullptr, b), nullptr);
  EXPECT_NEAR(CRefPtr<CPolygon>(F::mergePolygon(a, b))->Area(), 7, 1e-12);
  // With one operand null the union is a copy of the other; with both null there is no result.
  const CRefPtr<CPolygon> only = F::mergePolygon(nullptr, b);
  EXPECT_NE(only.get(), b.get());
  EXPECT_EQ(only->Area(), 4);
  EXPECT_EQ(F::mergePolygon(nullptr, nullptr), nullptr);
}

TEST(PolygonCut, DifferenceReportsClosedLoops) {
  const CRefPtr<CPolygon> a = Square(0, 0, 2, 2);
  const CRefPtr<CPolygon> b = Square(1, 1, 3, 3);
  // Set to false before each call, so that a true afterwards must have been written by the call.
  bool allClosed = false;
  const CRefPtr<CPolygon> d = F::SubPolygonIncludeFindClose(a, b, allClosed, true);
  ASSERT_NE(d.get(), nullptr);
  EXPECT_NEAR(d->Area(), 3, 1e-12);
  EXPECT_TRUE(allClosed);
  // Nothing left, or nothing to subtract from: null, and allClosed stays true.
  allClosed = false;
  EXPECT_EQ(F::SubPolygonIncludeFindClose(a, a, allClosed, false), nullptr);
  EXPECT_TRUE(allClosed);
  allClosed = false;
  EXPECT_EQ(F::SubPolygonIncludeFindClose(nullptr, b, allClosed, false), nullptr);
  EXPECT_TRUE(allClosed);
}

TEST(PolygonCut, CrossingPointsOfTwoBoundaries) {
  const CRefPtr<CPolygon> a = Square(0, 0, 2, 2);
  const CRefPtr<CPolygon> b = Square(1, 1, 3, 3);
  std::vector<CVec2d> crossings, all;
  // With the flag false just the points where the boundaries cross are collected, here (2, 1) and
  // (1, 2).
  F::intersectPts(a, b, crossings, false, 1e-6);
  ASSERT_EQ(crossings.size(), 2u);
  // Looks for each point anywhere in the list, so the order of the two crossings is left open.
  for (const CVec2d& p : {CVec2d(2, 1), CVec2d(1, 2)})
    EXPECT_TRUE(std::any_of(crossings.begin(), crossings.end(), [&](const CVec2d& q) { return q.Distance(p) < 1e-9; }));
  F::intersectPts(a, b, all, true, 1e-6);
  // With the flag true, corners of one region inside the other follow the crossings: 2 + 2 points.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_NEAR(all[2].Distance({2, 2}), 0, 1e-12);  // a's corner inside b, then b's inside a
  EXPECT_NEAR(all[3].Distance({1, 1}), 0, 1e-12);

  // Points already there take part: a second call adds nothing.
  F::intersectPts(a, b, all, true, 1e-6);
  EXPECT_EQ(all.size(), 4u);
  // Squares sharing a corner meet there once, not once per edge pair.
  std::vector<CVec2d> corner;
  // The shared corner (2, 2) lies on two edges of each square, so several edge pairs report it;
  // points within the tolerance count as one.
  F::intersectPts(a, Square(2, 2, 3, 3), corner, true, 1e-6);
  EXPECT_EQ(corner.size(), 1u);
  // Seeded with a point so that clearing the list would show up as well as adding to it.
  std::vector<CVec2d> untouched = {{7, 7}};
  F::intersectPts(nullptr, b, untouched, true, 1e-6);
  F::intersectPts(a, nullptr, untouched, true, 1e-6);
  EXPECT_EQ(untouched.size(), 1u);
}

}  // namespace
