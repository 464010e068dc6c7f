/*
 * Tests a curve against a polygon: crossings with optional inner ends, crossings sorted along the
 * curve, the prolonged curve, its position relative to the polygon, and the growing of a line to
 * the polygon's bounding box. Most tests use a square from 0 to 4, with or without a hole, and
 * compare the returned type and the exact order of the points. The last two concern the tolerance,
 * which is passed with each call and must reach neither later calls nor other threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/body/BooleanOperate.h"
#include "foundation/ThreadOperators.h"
#include "support/ExpectPoint.h"
#include "support/SquarePolygons.h"
#include "tova/IntersectFunc2d.h"

using namespace kora;
using kora::testing::ExpectPoints;
using kora::testing::Square;
using kora::testing::SquareWithHole;
using F = TovaIntersectFunc2d;

namespace {

struct PolyCase {
  std::string name;
  CVec2d s, e;
  // Adds those ends of the curve that lie inside the polygon, after the crossings.
  bool addInnerEnds;
  TovaIntersectType type;
  std::vector<CVec2d> points;
};

}  // namespace

TEST(IntersectPolygon, CrossingsAndInnerEnds) {
  const CRefPtr<CPolygon> square = Square(0, 4);
  // For "through", the line rises 2 over 6, so it has y = 1 + 1/3 at x = 0 and 1 + 5/3 at x = 4. A
  // corner counts once here although two edges meet there, and a run along an edge gives the two
  // ends of the shared piece as plain points, not as an overlap.
  const PolyCase cases[] = {
      {"inside, without ends", {1, 1}, {3, 2}, false, IntersectNone, {}},
      {"inside, with ends", {1, 1}, {3, 2}, true, IntersectTwoPoints, {{1, 1}, {3, 2}}},
      {"out of the square: crossing, then the start", {2, 2}, {6, 2}, true, IntersectTwoPoints, {{4, 2}, {2, 2}}},
      {"into the square: crossing, then the end", {-2, 2}, {2, 2}, true, IntersectTwoPoints, {{0, 2}, {2, 2}}},
      {"through", {-1, 1}, {5, 3}, true, IntersectTwoPoints, {{0, 4.0 / 3}, {4, 8.0 / 3}}},
      {"outside", {5, 5}, {6, 6}, true, IntersectNone, {}},
      {"an end on the boundary is a crossing, not an inner end", {0, 2}, {2, 2}, true, IntersectTwoPoints,
       {{0, 2}, {2, 2}}},
      {"through a corner", {-1, -1}, {5, 5}, false, IntersectTwoPoints, {{0, 0}, {4, 4}}},
      {"along an edge", {-1, 0}, {5, 0}, false, IntersectTwoPoints, {{0, 0}, {4, 0}}},
  };
  for (const PolyCase& c : cases) {
    CRefPtr<CCurve2d> line(new CLine2d(c.s, c.e));
    std::vector<CVec2d> out;
    EXPECT_EQ(F::intersect(line, square, out, c.addInnerEnds, 1e-6), c.type) << c.name;
    ExpectPoints(out, c.points, c.name);
  }
  CRefPtr<CCurve2d> many(new CLine2d({-1, 2}, {5, 2}));
  std::vector<CVec2d> out;
  // More than two points make IntersectMultiPoints. The line enters the hole at x = 1 and leaves
  // it at x = 3.
  EXPECT_EQ(F::intersect(many, SquareWithHole(), out, true, 1e-6), IntersectMultiPoints);
  ExpectPoints(out, {{0, 2}, {1, 2}, {3, 2}, {4, 2}}, "with a hole");
}

TEST(IntersectPolygon, CountsOnlyThePointsOfTheCall) {
  // Points already in out neither count nor stand in for an inner end.
  const CRefPtr<CPolygon> square = Square(0, 4);
  CRefPtr<CCurve2d> inside(new CLine2d({1, 1}, {3, 2})), outside(new CLine2d({5, 5}, {6, 5}));
  // The first two points equal the ends of inside, so a search of the whole vector for duplicates
  // would wrongly drop them.
  std::vector<CVec2d> out{{1, 1}, {3, 2}, {0, 0}};
  EXPECT_EQ(F::intersect(outside, square, out, true, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect_New(outside, square, out, 1e-6), IntersectNone);
  EXPECT_EQ(F::extIntersect(outside, Square(10, 11), out, 1e-6), IntersectNone);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_EQ(F::intersect(inside, square, out, true, 1e-6), IntersectTwoPoints);
  // Three points were there before, and both inner ends are appended again.
  EXPECT_EQ(out.size(), 5u);
}

TEST(IntersectPolygon, NullArguments) {
  const CRefPtr<CPolygon> square = Square(0, 4);
  CRefPtr<CCurve2d> line(new CLine2d({-1, 2}, {5, 2}));
  std::vector<CVec2d> out;
  EXPECT_EQ(F::intersect(nullptr, square, out, true, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect(line, nullptr, out, true, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect_New(nullptr, square, out, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect_New(line, nullptr, out, 1e-6), IntersectNone);
  EXPECT_EQ(F::extIntersect(nullptr, square, out, 1e-6), IntersectNone);
  // extIntersect also takes a second curve, so the null needs a type to select the polygon form.
  EXPECT_EQ(F::extIntersect(line, static_cast<CPolygon*>(nullptr), out, 1e-6), IntersectNone);
  EXPECT_TRUE(out.empty());
  // A missing argument gives −1 instead of one of the positions.
  EXPECT_EQ(F::intersectType(nullptr, square), -1);
  EXPECT_EQ(F::intersectType(line, nullptr), -1);
  // A polygon without loops has no edges to meet and no box to expand to, so it acts like a
  // missing one.
  CRefPtr<CPolygon> empty(new CPolygon);
  EXPECT_EQ(F::intersect(line, empty, out, true, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect_New(line, empty, out, 1e-6), IntersectNone);
  F::expandLineWithPolygonRoundbox(nullptr, square);
  F::expandLineWithPolygonRoundbox(line, nullptr);
  F::expandLineWithPolygonRoundbox(line, empty);
  EXPECT_EQ(line->StartPoint(), CVec2d(-1, 2));
}

TEST(IntersectPolygon, EveryEdgeSortedAlongTheCurveOnce) {
  const CRefPtr<CPolygon> square = Square(0, 4);
  struct Case {
    std::string name;
    CVec2d s, e;
    TovaIntersectType type;
    std::vector<CVec2d> points;
  };
  // The points follow the direction of the curve, so reversing the line reverses them. A piece
  // along an edge is reported as an overlap with its two ends: from −1 to 2 on the x axis, that is
  // (0, 0) and (2, 0).
  const Case cases[] = {
      {"through two corners, each once", {-1, -1}, {5, 5}, IntersectTwoPoints, {{0, 0}, {4, 4}}},
      {"reversed", {5, 5}, {-1, -1}, IntersectTwoPoints, {{4, 4}, {0, 0}}},
      {"along an edge", {-1, 0}, {2, 0}, IntersectOverlap, {{0, 0}, {2, 0}}},
      {"touching a corner", {-1, 1}, {1, -1}, IntersectOnePoint, {{0, 0}}},
  };
  for (const Case& c : cases) {
    CRefPtr<CCurve2d> line(new CLine2d(c.s, c.e));
    std::vector<CVec2d> out;
    EXPECT_EQ(F::intersect_New(line, square, out, 1e-6), c.type) << c.name;
    ExpectPoints(out, c.points, c.name);
  }
  CRefPtr<CCurve2d> across(new CLine2d({5, 2}, {-1, 2}));
  std::vector<CVec2d> out;
  EXPECT_EQ(F::intersect_New(across, SquareWithHole(), out, 1e-6), IntersectMultiPoints);
  ExpectPoints(out, {{4, 2}, {3, 2}, {1, 2}, {0, 2}}, "with a hole");

  // A piece along an edge no longer than 10·tol is one point.
  CRefPtr<CCurve2d> shortPiece(new CLine2d({-1, 0}, {0.5e-5, 0}));
  out.clear();
  EXPECT_EQ(F::intersect_New(shortPiece, square, out, 1e-6), IntersectOnePoint);
  ExpectPoints(out, {{0, 0}}, "short piece");
}

TEST(IntersectPolygon, ProlongedCurveOrderedAlongIt) {
  const CRefPtr<CPolygon> holed = SquareWithHole();
  CRefPtr<CCurve2d> shortOf(new CLine2d({-3, 2}, {-2, 2}));
  std::vector<CVec2d> out;
  EXPECT_EQ(F::extIntersect(shortOf, holed, out, 1e-6), IntersectMultiPoints);
  ExpectPoints(out, {{0, 2}, {1, 2}, {3, 2}, {4, 2}}, "short of the polygon");
  // The polygon lies behind the start, yet the order still follows the direction of the curve,
  // here towards −x, so x = 4 comes first.
  CRefPtr<CCurve2d> away(new CLine2d({-2, 2}, {-3, 2}));
  out.clear();
  EXPECT_EQ(F::extIntersect(away, holed, out, 1e-6), IntersectMultiPoints);
  ExpectPoints(out, {{4, 2}, {3, 2}, {1, 2}, {0, 2}}, "pointing away");
  CRefPtr<CCurve2d> alongEdge(new CLine2d({-3, 0}, {-2, 0}));
  out.clear();
  EXPECT_EQ(F::extIntersect(alongEdge, holed, out, 1e-6), IntersectOverlap);
  ExpectPoints(out, {{0, 0}, {4, 0}}, "on an edge's carrier");
  // A circle far from the polygon, prolonged, still misses it.
  CRefPtr<CCurve2d> arc(new CArc2d({10, 10}, 1, 0, 1));
  out.clear();
  EXPECT_EQ(F::extIntersect(arc, holed, out, 1e-6), IntersectNone);
}

TEST(IntersectPolygon, PositionOfACurve) {
  const CRefPtr<CPolygon> square = Square(0, 4);
  CRefPtr<CCurve2d> inside(new CLine2d({1, 1}, {3, 3})), crossing(new CLine2d({1, 1}, {5, 5})),
      apart(new CLine2d({5, 5}, {6, 6}));
  EXPECT_EQ(F::intersectType(inside, square), kCurvePolyInside);
  EXPECT_EQ(F::intersectType(crossing, square), kCurvePolyCrossing);
  EXPECT_EQ(F::intersectType(apart, square), kCurvePolyApart);
}

TEST(IntersectPolygon, LineExpandedToTheBoundingRectangle) {
  // A triangle whose box is [0, 4] × [0, 2].
  CRefPtr<CPolygon> triangle(new CPolygon);
  // The top vertex (2, 2) sets the height of the box. At y = 1 the triangle itself spans only x =
  // 1 to 3, so the expected ends 0 and 4 show that the box is used, not the outline.
  triangle->AddLoop(new CLoop(std::vector<CVec2d>{{0, 0}, {4, 0}, {2, 2}}, true));
  struct Case {
    std::string name;
    CVec2d s, e, wantS, wantE;
  };
  // An end moves only if that lengthens the line. From (1, 0.5) to (2, 1) the slope is 1/2, so the
  // carrier leaves the box at (0, 0) and (4, 2). For (5, 5) to (6, 6) the carrier crosses the box
  // from (0, 0) to (2, 2); the start goes to the far point and the end stays.
  const Case cases[] = {
      {"inside: both ends out to the box", {1, 1}, {3, 1}, {0, 1}, {4, 1}},
      {"reversed", {3, 1}, {1, 1}, {4, 1}, {0, 1}},
      {"one end outside: only the inner end moves", {1, 1}, {6, 1}, {0, 1}, {6, 1}},
      {"both ends outside: never shortened", {-1, 1}, {6, 1}, {-1, 1}, {6, 1}},
      {"diagonal", {1, 0.5}, {2, 1}, {0, 0}, {4, 2}},
      {"along a side of the box", {1, 0}, {2, 0}, {0, 0}, {4, 0}},
      {"pointing at the box from outside: reaches across it", {5, 5}, {6, 6}, {0, 0}, {6, 6}},
      {"carrier misses the box: unchanged", {5, 5}, {6, 5}, {5, 5}, {6, 5}},
  };
  for (const Case& c : cases) {
    // The call changes the line in place, so each case needs its own.
    CRefPtr<CLine2d> line(new CLine2d(c.s, c.e));
    F::expandLineWithPolygonRoundbox(line, triangle);
    ExpectPoints({line->StartPoint(), line->EndPoint()}, {c.wantS, c.wantE}, c.name);
  }
  // Only lines are expanded; an arc passes through unchanged.
  CRefPtr<CArc2d> arc(new CArc2d({2, 1}, 0.5, 0, 1));
  const CVec2d start = arc->StartPoint();
  F::expandLineWithPolygonRoundbox(arc, triangle);
  EXPECT_EQ(arc->StartPoint(), start);
}

TEST(IntersectPolygon, ToleranceForOneCallOnly) {
  // A segment ending 0.01 short of the edge x = 4 and starting 0.05 inside it.
  const CRefPtr<CPolygon> square = Square(0, 4);
  CRefPtr<CCurve2d> line(new CLine2d({3.95, 2}, {3.99, 2}));
  std::vector<CVec2d> out;
  EXPECT_EQ(F::intersect(line, square, out, true, 0.02), IntersectTwoPoints);  // the end counts as on the edge
  // The end, 0.01 from the edge, is within 0.02 and counts as a crossing, so it comes before the
  // inner end (3.95, 2).
  ExpectPoints(out, {{3.99, 2}, {3.95, 2}}, "wide tolerance");
  out.clear();
  EXPECT_EQ(F::intersect(line, square, out, true, 1e-6), IntersectTwoPoints);
  // With the narrow tolerance there is no crossing, and the inner ends come as start, then end.
  ExpectPoints(out, {{3.95, 2}, {3.99, 2}}, "both ends inside");
  EXPECT_EQ(F::intersect_New(line, square, out, 0.02), IntersectOnePoint);
  // The next access finds the thread's operators at their defaults again.
  EXPECT_EQ(tova::detail::threadBooleanOperate()->GetDistEpsilon(), g_DistEpsilon);
}

TEST(IntersectPolygon, ThreadsUseTheirOwnOperators) {
  // Each thread asks with its own tolerance; a shared operator would mix them.
  const CRefPtr<CPolygon> square = Square(0, 4);
  CRefPtr<CCurve2d> line(new CLine2d({3.95, 2}, {3.99, 2}));
  // Each thread counts in its own element, so the counters need no lock.
  int wrong[2] = {0, 0};
  const double tolerance[2] = {0.02, 1e-6};
  // Inner ends are not asked for: at 0.02 the end at 3.99 is one crossing, at 1e-6 there is none.
  // A tolerance leaking from the other thread would therefore change the count.
  const size_t expected[2] = {1, 0};
  std::thread threads[2];
  for (int k = 0; k < 2; ++k)
    threads[k] = std::thread([&, k] {
      // Many rounds make it likely that the two threads really overlap in time.
      for (int i = 0; i < 2000; ++i) {
        std::vector<CVec2d> out;
        F::intersect(line, square, out, false, tolerance[k]);
        if (out.size() != expected[k]) ++wrong[k];
      }
    });
  // The counters may be read only after both threads have ended.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);
}
