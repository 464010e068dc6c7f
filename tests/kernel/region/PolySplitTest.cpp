/*
 * Splits regions by chains of lines and arcs and checks the faces, the sides they fall on and the
 * part of the cutter left outside. Split hands back the faces one by one, while Binary gathers
 * those left of the cutter in first and those right of it in second. Both fill a Result, which
 * carries the checks on the separate faces. The fixed cases compare with areas worked out by hand.
 * The random ones compare the total with the area of the loop that was cut, and the two kinds of
 * split with each other.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "kernel/region/RegionFixtures.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/PolySplit.h"
#include "kora/values/Pi.h"
#include "support/SplitOutputs.h"

namespace kora::test {
namespace {

// The order of the points gives the cutter its direction, and so decides which side Binary calls
// left.
CRefPtr<CCoedgeList> Polyline(const std::vector<CVec2d>& points) { return new CCoedgeList(points); }

// Adds the curves in the order given, without checking here that they join. An empty list gives an
// empty chain, which is one of the refused inputs tested below.
CRefPtr<CCoedgeList> Chain(std::initializer_list<CCurve2d*> curves) {
  CRefPtr<CCoedgeList> chain = new CCoedgeList;
  for (CCurve2d* c : curves) chain->AddCurve(c);
  return chain;
}

// A point on the boundary is not expected to count, so the tests probe points well away from the
// edges.
bool Inside(const CPolygon* region, const CVec2d& p) {
  return CPositionJudge().GetPointPolygonPosition(p, region) == kPosInside;
}

// The outputs of one split, with the checks the tests share.
struct Result : kora::testing::SplitOutputs {
  // Sums the pieces from Split. Binary does not fill them, so its areas are read from first and
  // second instead.
  double Area() const {
    double a = 0;
    for (const CPolygon* p : pieces) a += p->Area();
    return a;
  }
  // Every piece is one valid face: an outer loop counter-clockwise, then holes.
  void ExpectFaces(const std::vector<std::pair<CVec2d, double>>& circles, bool touching = false) const {
    for (const CPolygon* p : pieces) {
      // The piece's own area is passed as the wanted one, so the area comparison proves nothing
      // here. Callers check the areas separately.
      ExpectRegion(p, p->Area(), circles, touching);
      // Starting at 1 lets a piece have just one outer loop. The first side of a Binary split may
      // hold several outer loops, so this check does not suit it.
      for (int i = 1; i < p->LoopCount(); ++i) EXPECT_EQ(p->GetLoop(i)->ClockSign(), -1);
    }
  }
};

// Unless a test says otherwise, open ends are prolonged along their own curve, and a cutter that
// divides nothing makes the call fail.
bool Split(const CPolygon* region, const CCoedgeList* cutter, Result& r, EnExtendType type = kExtendCurve,
           bool keepWhole = false) {
  return CPolySplit().Split(region, cutter, r.pieces, &r.remainder, type, keepWhole);
}

// There is no choice to keep the region whole here: a cut that does not divide it is a failure.
bool Binary(const CPolygon* region, const CCoedgeList* cutter, Result& r, EnExtendType type = kExtendCurve) {
  return CPolySplit().BinarySplit(region, cutter, &r.first, &r.second, &r.remainder, type);
}

TEST(PolySplit, LineThroughASquareLeftPieceFirst) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  const CRefPtr<CCoedgeList> east = Polyline({{-1, 1}, {5, 1}});
  Result split, binary;
  ASSERT_TRUE(Split(square, east, split));
  ASSERT_EQ(split.pieces.size(), 2u);
  EXPECT_NEAR(split.Area(), 16, 1e-12);
  split.ExpectFaces({});

  ASSERT_TRUE(Binary(square, east, binary));
  // Left of a line running east is north, so first is the 4 by 3 part above y = 1 and second the 4
  // by 1 part below it.
  ExpectRegion(binary.first, 12, {});
  ExpectRegion(binary.second, 4, {});
  EXPECT_TRUE(Inside(binary.first, {2, 3}));

  // A line far longer than the region, as section clipping draws it.
  const CRefPtr<CCoedgeList> north = Chain({new CLine2d({1, 0}, {0, 1}, {-1e5, 1e5})});
  Result clip;
  ASSERT_TRUE(Binary(square, north, clip));
  // The line x = 1 runs north, so left is the strip from x = 0 to 1, with area 1 * 4.
  ExpectRegion(clip.first, 4, {});
  ExpectRegion(clip.second, 12, {});

  // Running the other way swaps the sides.
  const CRefPtr<CCoedgeList> west = Polyline({{5, 1}, {-1, 1}});
  Result back;
  ASSERT_TRUE(Binary(square, west, back));
  ExpectRegion(back.first, 4, {});
  ExpectRegion(back.second, 12, {});
}

TEST(PolySplit, RemainderIsTheCutterOutsideInItsOrder) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  const CRefPtr<CCoedgeList> cutter = Polyline({{-1, 1}, {2, 1}, {2, 6}});
  Result r;
  ASSERT_TRUE(Split(square, cutter, r));
  ASSERT_NE(r.remainder, nullptr);
  // The cutter enters at (0, 1), bends at (2, 1) and leaves at (2, 4). What lies outside is two
  // separate edges in one list, with a jump between them.
  ASSERT_EQ(r.remainder->CoedgeCount(), 2);
  EXPECT_NEAR(r.remainder->GetCurve(0)->StartPoint().Distance({-1, 1}), 0, 1e-12);
  EXPECT_NEAR(r.remainder->GetCurve(0)->EndPoint().Distance({0, 1}), 0, 1e-12);
  EXPECT_NEAR(r.remainder->GetCurve(1)->StartPoint().Distance({2, 4}), 0, 1e-12);
  EXPECT_NEAR(r.remainder->GetCurve(1)->EndPoint().Distance({2, 6}), 0, 1e-12);

  // A cutter wholly inside, prolonged to the boundary, leaves nothing outside.
  Result inner;
  ASSERT_TRUE(Split(square, Polyline({{1, 1}, {3, 1}}), inner));
  // The prolongations from x = 1 back to 0 and from 3 on to 4 run inside the square, so they add
  // nothing to the remainder either.
  EXPECT_EQ(inner.remainder, nullptr);
  EXPECT_NEAR(inner.Area(), 16, 1e-12);
}

TEST(PolySplit, OpenEndsInsideFollowTheExtensionType) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  const CRefPtr<CCoedgeList> stops = Polyline({{-1, 1}, {2, 1}});
  Result none, tangent, curve;
  // The cutter stops at (2, 1), in the middle of the square. Without prolonging, it is a slit that
  // leaves the square in one piece.
  EXPECT_FALSE(Binary(square, stops, none, kExtendNone));
  EXPECT_EQ(none.first, nullptr);
  // The stretch from x = -1 to 0 does lie outside, but a failed split hands over no remainder at
  // all.
  EXPECT_EQ(none.remainder, nullptr);
  // A straight line goes on the same way along its tangent as along its own curve, so both types
  // reach (4, 1) and give the same areas.
  for (Result* r : {&tangent, &curve}) {
    ASSERT_TRUE(Binary(square, stops, *r, r == &tangent ? kExtendTangent : kExtendCurve));
    ExpectRegion(r->first, 12, {});
    ExpectRegion(r->second, 4, {});
  }
}

TEST(PolySplit, ArcEndsProlongRoundTheirCircle) {
  const CRefPtr<CPolygon> square = Region({Rect(-2, -2, 2, 2)});
  const std::vector<std::pair<CVec2d, double>> circle = {{{-3, 0}, 3}};
  // The whole cut, and a short piece of it wholly inside.
  const CRefPtr<CCoedgeList> whole = Chain({new CArc2d({-3, 0}, 3, -kPi / 2, kPi / 2)});
  // This piece ends near (-0.13, 0.89) and (-0.13, -0.89). Followed round the circle, both ends
  // leave the square where the whole arc does, at y = 2 and y = -2 with x about -0.76.
  const CRefPtr<CCoedgeList> piece = Chain({new CArc2d({-3, 0}, 3, -0.3, 0.3)});
  Result a, b;
  ASSERT_TRUE(Binary(square, whole, a));
  ASSERT_TRUE(Binary(square, piece, b, kExtendCurve));
  // The disc lies left of a counter-clockwise arc.
  EXPECT_TRUE(Inside(a.first, {-1.5, 0}));
  EXPECT_NEAR(a.first->Area() + a.second->Area(), 16, 1e-9);
  // The areas match only if the short piece was prolonged round its circle. Straight ends would
  // leave the square elsewhere.
  EXPECT_NEAR(b.first->Area(), a.first->Area(), 1e-9);
  ExpectRegion(a.first, a.first->Area(), circle);
  ExpectRegion(b.second, b.second->Area(), circle);
}

TEST(PolySplit, ACarrierClosingInsideGoesOnAlongTheTangents) {
  // A half circle well inside: its circle never meets the square, so both
  // ends run straight down to the bottom edge, cutting out a tongue.
  const CRefPtr<CPolygon> square = Region({Rect(-2, -2, 2, 2)});
  const CRefPtr<CCoedgeList> cap = Chain({new CArc2d({0, 0}, 0.5, 0, kPi)});
  Result r;
  ASSERT_TRUE(Binary(square, cap, r, kExtendCurve));
  // The tongue is 1 wide and 2 high below y = 0, with a half disc of radius 0.5 on top, whose area
  // is pi / 8. It lies left of the counter-clockwise arc, so it comes first.
  ExpectRegion(r.first, 2 + kPi / 8, {{{0, 0}, 0.5}});
  ExpectRegion(r.second, 16 - 2 - kPi / 8, {{{0, 0}, 0.5}});
}

TEST(PolySplit, LeavingAndReenteringGivesThreePieces) {
  // A U: the line crosses both arms.
  const CRefPtr<CPolygon> u = Region({Loop({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}})});
  const CRefPtr<CCoedgeList> line = Polyline({{-1, 3}, {7, 3}});
  Result split, binary;
  ASSERT_TRUE(Split(u, line, split));
  EXPECT_EQ(split.pieces.size(), 3u);
  // The U is 6 by 4 less a 2 by 2 notch, which makes 20. The line takes a tip of 2 * 1 off each
  // arm, leaving 16 below.
  EXPECT_NEAR(split.Area(), 20, 1e-12);
  split.ExpectFaces({});
  ASSERT_TRUE(Binary(u, line, binary));
  // Both arm tips lie left of the line: one polygon of two outer loops.
  ExpectRegion(binary.first, 4, {});
  EXPECT_EQ(binary.first->LoopCount(), 2);
  ExpectRegion(binary.second, 16, {});
  ASSERT_NE(binary.remainder, nullptr);
  // The edges outside run from x = -1 to 0, from 2 to 4 across the notch, and from 6 to 7, so
  // their lengths 1 + 2 + 1 make 4.
  EXPECT_EQ(binary.remainder->CoedgeCount(), 3);
  EXPECT_NEAR(binary.remainder->Length(), 4, 1e-12);
}

TEST(PolySplit, CutterAlongAnEdgeOrThroughAVertex) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  Result along, whole;
  const CRefPtr<CCoedgeList> edge = Polyline({{-1, 0}, {5, 0}});
  // The cutter only touches the outline and has no part inside, so nothing is divided. The same
  // cutter succeeds below when the region may be kept whole.
  EXPECT_FALSE(Split(square, edge, along));
  EXPECT_TRUE(along.pieces.empty());
  ASSERT_TRUE(Split(square, edge, whole, kExtendCurve, true));
  ASSERT_EQ(whole.pieces.size(), 1u);
  ExpectRegion(whole.pieces[0], 16, {});

  // Along the bottom, then up through the middle: the sense along the edge
  // agrees with the cut.
  Result bend;
  ASSERT_TRUE(Binary(square, Polyline({{-1, 0}, {2, 0}, {2, 5}}), bend));
  ExpectRegion(bend.first, 8, {});
  EXPECT_TRUE(Inside(bend.first, {1, 2}));

  Result diagonal;
  // The line passes through two opposite corners, so the cut has to start and end at existing
  // vertices rather than in the middle of edges.
  ASSERT_TRUE(Binary(square, Polyline({{-1, -1}, {5, 5}}), diagonal));
  ExpectRegion(diagonal.first, 8, {});
  ExpectRegion(diagonal.second, 8, {});
  EXPECT_TRUE(Inside(diagonal.first, {1, 3}));
}

TEST(PolySplit, RegionWithAHole) {
  const CRefPtr<CPolygon> framed = Region({Rect(0, 0, 4, 4), Hole(Rect(1, 1, 3, 3))});
  // A case with no areas expects the split to fail.
  struct Case {
    const char* name;
    std::vector<CVec2d> cutter;
    std::vector<double> areas;  // of the pieces, in any order
    int loops;                  // of all pieces together
  };
  // The framed square has area 16 - 4 = 12. A cut through the hole joins it to the outline, so
  // both pieces have a single loop. Beside the hole, the larger piece keeps it as a second loop,
  // which makes three in all. An end in the hole is already outside the region and is not
  // prolonged, so that cut opens the frame without dividing it. The last cutter takes off 2 below,
  // 1 beside the hole and 1 above y = 2, which makes 4.
  const Case cases[] = {
      {"through the hole", {{2, -1}, {2, 5}}, {6, 6}, 2},
      {"beside the hole", {{0.5, -1}, {0.5, 5}}, {2, 10}, 3},
      {"stopping in the hole", {{2, -1}, {2, 2}}, {}, 0},
      {"from the outline into the hole, both sides", {{2, -1}, {2, 2}, {3.5, 2}, {3.5, 5}}, {4, 8}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r;
    ASSERT_EQ(Split(framed, Polyline(c.cutter), r), !c.areas.empty());
    ASSERT_EQ(r.pieces.size(), c.areas.size());
    std::vector<double> areas;
    int loops = 0;
    for (const CPolygon* p : r.pieces) {
      areas.push_back(p->Area());
      loops += p->LoopCount();
    }
    // Split's order is not relied on. Only the measured areas are sorted, so each case has to list
    // its own from small to large.
    std::sort(areas.begin(), areas.end());
    for (size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1e-12);
    EXPECT_EQ(loops, c.loops);
    r.ExpectFaces({});
  }
}

TEST(PolySplit, CircleCutByItsDiameterKeepsItsArcs) {
  const CRefPtr<CPolygon> disc = Region({Circle(0, 0, 1)});
  Result r;
  ASSERT_TRUE(Binary(disc, Polyline({{0, -2}, {0, 2}}), r));
  ExpectRegion(r.first, kPi / 2, {{{0, 0}, 1}});
  ExpectRegion(r.second, kPi / 2, {{{0, 0}, 1}});
  // Both halves have the same area, so this point is what tells left from right.
  EXPECT_TRUE(Inside(r.first, {-0.5, 0}));
}

TEST(PolySplit, ClosedCutterInsideCutsOutADisc) {
  const CRefPtr<CPolygon> square = Region({Rect(-2, -2, 2, 2)});
  const CRefPtr<CCoedgeList> ring = Chain({new CArc2d({0, 0}, 1, 0, kPi), new CArc2d({0, 0}, 1, kPi, 2 * kPi)});
  Result r;
  ASSERT_TRUE(Binary(square, ring, r));
  // The ring runs counter-clockwise, so its inside is the left side. The rest of the square gets
  // the ring as a hole, hence two loops.
  ExpectRegion(r.first, kPi, {{{0, 0}, 1}});
  ExpectRegion(r.second, 16 - kPi, {{{0, 0}, 1}});
  EXPECT_EQ(r.second->LoopCount(), 2);
}

TEST(PolySplit, ChainOfLoopsIsClosedEverywhere) {
  // Two loops one after the other: neither end is open, nothing is prolonged.
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 6, 6)});
  CRefPtr<CCoedgeList> rings = new CCoedgeList;
  rings->AddCoedgeList(*CRefPtr<CLoop>(Rect(1, 1, 5, 5)));
  rings->AddCoedgeList(*CRefPtr<CLoop>(Rect(2, 2, 4, 4)));
  Result r;
  ASSERT_TRUE(Split(square, rings, r));
  std::vector<double> areas;
  for (const CPolygon* p : r.pieces) areas.push_back(p->Area());
  std::sort(areas.begin(), areas.end());
  // The inner square has 2 * 2 = 4, the ring round it 16 - 4 = 12, and the outer frame 36 - 16 =
  // 20.
  EXPECT_EQ(areas, std::vector<double>({4, 12, 20}));
  r.ExpectFaces({});
}

TEST(PolySplit, SelfCrossingCutterGivesEveryFace) {
  // Along y = 2, round a small square, back down through y = 2 and out along y = 1.
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  const CRefPtr<CCoedgeList> knot = Polyline({{-1, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 1}, {5, 1}});
  Result r;
  ASSERT_TRUE(Split(square, knot, r));
  std::vector<double> areas;
  for (const CPolygon* p : r.pieces) areas.push_back(p->Area());
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 3u);
  // The small square between (2, 2) and (3, 3) has area 1. Below the path lie 2 * 2 left of x = 2
  // and 2 * 1 right of it, together 6, which leaves 9 above.
  EXPECT_NEAR(areas[0], 1, 1e-12);
  EXPECT_NEAR(areas[1], 6, 1e-12);
  EXPECT_NEAR(areas[2], 9, 1e-12);
  // The largest face holds the small square as a hole touching its outline
  // where the cutter crosses itself.
  r.ExpectFaces({}, true);
  int loops = 0;
  for (const CPolygon* p : r.pieces) loops += p->LoopCount();
  EXPECT_EQ(loops, 4);
  Result binary;
  ASSERT_TRUE(Binary(square, knot, binary));
  // Only the sum is checked here, not which side the small square goes to.
  EXPECT_NEAR(binary.first->Area() + binary.second->Area(), 16, 1e-12);
}

TEST(PolySplit, DisjointOuterLoopsGoToTheSideOfTheCutter) {
  const CRefPtr<CPolygon> three = Region({Rect(0, 0, 1, 1), Rect(3, 0, 4, 1), Rect(-3, 0, -2, 1)});
  // Cuts the first square only; the others lie left and right of it.
  Result r;
  ASSERT_TRUE(Binary(three, Polyline({{0.5, -1}, {0.5, 2}}), r));
  // Each side gets half of the middle square and one whole outer square, 0.5 + 1. With equal
  // areas, the two points below have to tell the sides apart.
  ExpectRegion(r.first, 1.5, {});
  ExpectRegion(r.second, 1.5, {});
  EXPECT_TRUE(Inside(r.second, {3.5, 0.5}));
  EXPECT_TRUE(Inside(r.first, {-2.5, 0.5}));
}

TEST(PolySplit, RandomLoopsCutByRandomPolylinesKeepTheirArea) {
  // Grid loops of lines and arcs cut by polylines through grid points, which
  // run along sides and through vertices. A simple loop's pieces make up its
  // area; a self-crossing one (read by the non-zero rule) gives valid faces
  // that both kinds of split agree on.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> cell(-1, 7), count(2, 4), type(0, 2);
  int divided = 0;
  for (int k = 0; k < 300; ++k) {
    SCOPED_TRACE(k);
    CRefPtr<CLoop> loop(testing::RandomLoopOfLinesAndArcs(rng));
    std::vector<CVec2d> points;
    for (int i = count(rng); i > 0; --i) points.emplace_back(cell(rng), cell(rng));
    const EnExtendType extend = static_cast<EnExtendType>(type(rng));
    // The cutter is drawn before this test, so a round without a loop still uses up its random
    // numbers.
    if (!loop) continue;
    const CRefPtr<CPolygon> raw = Region({loop.get()});
    const bool simple = loop->IsStrictlyValid();
    const auto circles = Circles({raw.get()});
    const CRefPtr<CCoedgeList> cutter = Polyline(points);
    Result r, b;
    if (!Split(raw, cutter, r, extend)) {
      // Binary must not divide what Split could not. The reverse is allowed, so further down its
      // result is compared only when it succeeds.
      EXPECT_FALSE(Binary(raw, cutter, b, extend));
      continue;
    }
    ++divided;
    const double area = r.Area();
    // A region kept whole would count as one piece, but keepWhole is off, so success means a real
    // division.
    EXPECT_GE(r.pieces.size(), 2u);
    if (simple) {
      // The loop may run clockwise and then has a negative area, while the pieces are measured as
      // faces.
      EXPECT_NEAR(area, std::fabs(loop->Area()), 1e-9 * (1 + area));
    }
    r.ExpectFaces(circles, true);
    if (Binary(raw, cutter, b, extend)) {
      EXPECT_NEAR(b.first->Area() + b.second->Area(), area, 1e-9 * (1 + area));
      ExpectRegion(b.first, b.first->Area(), circles, true);
      ExpectRegion(b.second, b.second->Area(), circles, true);
    }
  }
  // Refused cuts skip the checks, so this keeps the test from passing when nearly all of them are
  // refused.
  EXPECT_GT(divided, 50);
}

TEST(PolySplit, RandomArcCuttersKeepTheArea) {
  // Cutters of arcs and lines through grid points, their ends prolonged
  // round their circles, across grid loops of lines and arcs.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> cell(-1, 7), count(2, 4), bulge(-3, 3);
  int divided = 0;
  for (int k = 0; k < 400; ++k) {
    SCOPED_TRACE(k);
    CRefPtr<CLoop> loop(testing::RandomLoopOfLinesAndArcs(rng));
    CRefPtr<CCoedgeList> cutter = new CCoedgeList;
    CVec2d from(cell(rng), cell(rng));
    // This gives one to three edges. Equal neighbouring points are skipped, so the cutter may even
    // stay empty, and the split then has to refuse it.
    for (int i = count(rng) - 1; i > 0; --i) {
      const CVec2d to(cell(rng), cell(rng));
      if (to != from) cutter->AddCurve(Edge(from, to, 0.7 * bulge(rng)));
      from = to;
    }
    if (!loop || !loop->IsStrictlyValid()) continue;
    const CRefPtr<CPolygon> region = Region({loop.get()});
    auto circles = Circles({region.get()});
    // The pieces have arcs from the cutter as well as from the region, so the circles of both must
    // be among those allowed.
    for (int i = 0; i < cutter->CoedgeCount(); ++i)
      if (auto* a = dynamic_cast<const CArc2d*>(cutter->GetCurve(i))) circles.emplace_back(a->Center(), a->Radius());
    Result r, b;
    if (!Split(region, cutter, r)) continue;
    ++divided;
    EXPECT_NEAR(r.Area(), std::fabs(loop->Area()), 1e-9 * (1 + r.Area()));
    r.ExpectFaces(circles, true);
    if (Binary(region, cutter, b)) {
      EXPECT_NEAR(b.first->Area() + b.second->Area(), r.Area(), 1e-9 * (1 + r.Area()));
    }
  }
  EXPECT_GT(divided, 20);
}

TEST(PolySplit, BadInputHandsNothingOver) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 4, 4)});
  const CRefPtr<CPolygon> empty = new CPolygon;
  const CRefPtr<CCoedgeList> line = Polyline({{-1, 1}, {5, 1}});
  const double nan = std::nan("");
  // These cover null and empty operands, a cutter of no length, NaN, a coordinate of 1e300, an
  // extension type outside the enum, and a cutter at y = 9 that misses the square.
  const std::function<bool(Result&)> calls[] = {
      [&](Result& r) { return Split(nullptr, line, r); },
      [&](Result& r) { return Split(square, nullptr, r); },
      [&](Result& r) { return Split(empty, line, r); },
      [&](Result& r) { return Split(square, Chain({}), r); },
      [&](Result& r) { return Split(square, Polyline({{1, 1}, {1, 1}}), r); },
      [&](Result& r) { return Split(square, Polyline({{-1, 1}, {nan, 1}}), r); },
      [&](Result& r) { return Split(square, Polyline({{-1, 1}, {1e300, 1}}), r); },
      [&](Result& r) { return Split(square, line, r, static_cast<EnExtendType>(7)); },
      [&](Result& r) { return Split(square, Polyline({{-1, 9}, {5, 9}}), r); },
      [&](Result& r) { return Binary(nullptr, line, r); },
      [&](Result& r) { return Binary(square, Polyline({{1, 1}, {1, 1}}), r); },
      [&](Result& r) { return Binary(square, Polyline({{-1, 9}, {5, 9}}), r); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    Result r;
    const CRefPtr<CCoedgeList> stale = new CCoedgeList;
    r.remainder = stale;  // an output is cleared, not left as it was
    EXPECT_FALSE(calls[i](r));
    EXPECT_EQ(r.remainder, nullptr);
    EXPECT_TRUE(r.pieces.empty());
    // Split is never given first and second, so these two checks matter for the Binary calls, just
    // as the one on pieces matters for the Split calls.
    EXPECT_EQ(r.first, nullptr);
    EXPECT_EQ(r.second, nullptr);
  }
}

TEST(PolySplit, SetDistEpsilonReturnsThePreviousValue) {
  CPolySplit split;
  EXPECT_EQ(split.SetDistEpsilon(0.01), g_DistEpsilon);
  // The call still returns the value set before it. That the next call returns 0.01 too shows that
  // -1 was not taken, and the last line shows the same for NaN.
  EXPECT_EQ(split.SetDistEpsilon(-1), 0.01);
  EXPECT_EQ(split.SetDistEpsilon(std::nan("")), 0.01);
  EXPECT_EQ(split.GetDistEpsilon(), 0.01);
}

}  // namespace
}  // namespace kora::test
