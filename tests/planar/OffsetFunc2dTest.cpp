/*
 * Checks offsetting of polygons, loops, open chains and single curves against results worked out
 * by hand. A positive distance moves a curve to its left, so a counter-clockwise loop shrinks and
 * a clockwise one grows. The tests check areas, end points, radii and validity, then follow the
 * coedge indices from input to result and back. The two index reports fail differently:
 * offsetPolygon sets its map to null, while offSetLoop leaves the caller's arrays as they were.
 * Results arrive as raw pointers, which the tests put into CRefPtr, unique_ptr or LoopIndices at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"
#include "tova/OffsetFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CLoop;
using kora::COffsetCoedgeMap;
using kora::CoedgeIndexStru;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::Circle;
using kora::testing::kPi;
using kora::testing::PolygonOf;
using kora::testing::PolylineLoop;
using kora::testing::Rectangle;
using F = TovaOffsetFunc2d;

TEST(OffsetPolygon, RectanglesAndCirclesByOneDistance) {
  // The expected areas follow from moving each side or radius by d: 10 x 4 inward by 1 is (10 - 2)
  // x (4 - 2) = 16, and radius 5 outward by 2 is 49 pi. The maker is a function pointer, so each
  // case builds a fresh loop.
  const struct {
    const char* name;
    CLoop* (*make)();
    double d, area;
  } cases[] = {
      {"rectangle inward", [] { return Rectangle(0, 0, 10, 4); }, 1, 8 * 2},
      {"rectangle outward", [] { return Rectangle(0, 0, 10, 4); }, -1, 12 * 6},
      {"circle inward", [] { return Circle({3, 1}, 5); }, 2, kPi * 9},
      {"circle outward", [] { return Circle({3, 1}, 5); }, -2, kPi * 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> input(PolygonOf({c.make()}));
    // Starts as a non-null dummy address, so the call has to overwrite it. Were it left alone, the
    // unique_ptr below would try to delete address 1.
    COffsetCoedgeMap* raw = reinterpret_cast<COffsetCoedgeMap*>(1);
    CRefPtr<CPolygon> out(F::offsetPolygon(input, c.d, &raw));
    std::unique_ptr<COffsetCoedgeMap> map(raw);
    ASSERT_TRUE(out);
    ASSERT_TRUE(map);
    // The tolerance scales with the area, because the cases range from 16 to about 154.
    EXPECT_NEAR(out->Area(), c.area, 1e-9 * c.area);
    EXPECT_TRUE(out->IsValid());
    EXPECT_EQ(out->GetLoop(0)->ClockSign(), 1);
    // Every input coedge moved to a result coedge that maps back to it.
    for (int i = 0; i < input->GetLoop(0)->CoedgeCount(); ++i) {
      CoedgeIndexStru to, back;
      // These stop the test on failure because the next lookup uses the loop and coedge numbers
      // that this one fills in.
      ASSERT_TRUE(map->GetCOffsetCoedge(0, i, to));
      ASSERT_TRUE(map->GetInitCoedge(to.loop, to.coedge, back));
      EXPECT_EQ(back.coedge, i);
    }
    // Without an out-parameter the map is not handed out, and the region is the same.
    CRefPtr<CPolygon> again(F::offsetPolygon(input, c.d));
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->Area(), c.area, 1e-9 * c.area);
  }
}

TEST(OffsetPolygon, ArcsKeepTheirCentre) {
  CRefPtr<CPolygon> input(PolygonOf({Circle({3, 1}, 5)}));
  CRefPtr<CPolygon> out(F::offsetPolygon(input, 1.5));
  ASSERT_TRUE(out);
  const CLoop* loop = out->GetLoop(0);
  for (int i = 0; i < loop->CoedgeCount(); ++i) {
    // The type is asserted before the static_cast below, which does no check of its own.
    ASSERT_EQ(loop->GetCurve(i)->Type(), CCurve2d::kArc);
    const auto* arc = static_cast<const CArc2d*>(loop->GetCurve(i));
    EXPECT_NEAR(arc->Center().Distance({3, 1}), 0, 1e-12);
    // The loop is counter-clockwise, so its left is the inside and the radius goes from 5 to 5 -
    // 1.5 = 3.5.
    EXPECT_NEAR(arc->Radius(), 3.5, 1e-12);
  }
}

// Coedges of Rectangle(0, 0, 10, 4): bottom, right, top, left.
TEST(OffsetPolygon, DistancePerCoedge) {
  // Entry i of d moves coedge i alone, and its neighbours are lengthened or trimmed to meet it.
  // For {1, 2, 0, 0} the bottom rises by 1 and the right side comes in by 2, which leaves 8 x 3 =
  // 24.
  const struct {
    double d[4];
    double area;
  } cases[] = {
      {{1, 0, 0, 0}, 10 * 3},
      {{0, 0, 2, 0}, 10 * 2},
      {{0, 1, 0, 1}, 8 * 4},
      {{-1, 0, 0, 0}, 10 * 5},
      {{1, 2, 0, 0}, 8 * 3},
  };
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 10, 4)}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    COffsetCoedgeMap* raw = nullptr;
    // The array member decays to a pointer, which selects the overload with one distance per
    // coedge. It must therefore hold as many entries as the loop has coedges.
    CRefPtr<CPolygon> out(F::offsetPolygon(input, c.d, &raw));
    std::unique_ptr<COffsetCoedgeMap> map(raw);
    ASSERT_TRUE(out);
    EXPECT_TRUE(map);
    EXPECT_NEAR(out->Area(), c.area, 1e-9);
    // Area alone would not notice slanted corners; moving sides parallel to themselves has to keep
    // the right angles.
    EXPECT_TRUE(out->IsRectangle());
  }
}

TEST(OffsetPolygon, HolesMoveIntoTheRegion) {
  // A positive distance moves every loop to its left: the outer loop in, the
  // clockwise hole out.
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 20, 20), Rectangle(6, 6, 14, 14, false)}));
  CRefPtr<CPolygon> out(F::offsetPolygon(input, 1));
  ASSERT_TRUE(out);
  // The outer side goes from 20 to 18 and the hole's from 8 to 10, so 324 - 100 = 224 remains.
  EXPECT_NEAR(out->Area(), 18 * 18 - 10 * 10, 1e-9);
  EXPECT_TRUE(out->IsValid());
}

TEST(OffsetPolygon, FailuresGiveNullAndNoMap) {
  CRefPtr<CPolygon> rect(PolygonOf({Rectangle(0, 0, 10, 4)}));
  CRefPtr<CPolygon> empty(new CPolygon);
  // The rectangle is 4 high, so bottom and top moving by 3 each would pass one another. The single
  // distance 2.5 collapses it in the same way, as 2.5 + 2.5 is more than 4.
  const double four[4] = {3, 3, 3, 3};
  // A row with distances set uses the per-coedge overload and ignores d; the other rows use d.
  const struct {
    const char* name;
    const CPolygon* polygon;
    double d;
    const double* distances;
  } cases[] = {
      {"null polygon", nullptr, 1, nullptr},
      {"empty polygon", empty, 1, nullptr},
      {"collapsed", rect, 2.5, nullptr},
      {"collapsed per coedge", rect, 0, four},
      {"distance not a number", rect, std::nan(""), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dummy value shows that a failing call resets the map to null, instead of merely not
    // touching it.
    COffsetCoedgeMap* map = reinterpret_cast<COffsetCoedgeMap*>(1);
    CPolygon* out =
        c.distances ? F::offsetPolygon(c.polygon, c.distances, &map) : F::offsetPolygon(c.polygon, c.d, &map);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(map, nullptr);
  }
  // The cast picks the pointer overload. This call also leaves out the map, so the null check
  // cannot depend on one being asked for.
  EXPECT_EQ(F::offsetPolygon(rect, static_cast<const double*>(nullptr)), nullptr);
}

// Counted distances: one per coedge, or null; as many give what the pointer forms give.
TEST(OffsetFunc2d, CountedDistancesMustMatchTheCoedges) {
  CRefPtr<CPolygon> rect(PolygonOf({Rectangle(0, 0, 10, 4)}));
  const CLoop* loop = rect->GetLoop(0);
  // Two entries are too few for four coedges. The four entries move bottom and top by 1 and the
  // sides by 0.5, which gives (10 - 1) x (4 - 2) = 18.
  const std::vector<double> two = {1, 1}, four = {1, 0.5, 1, 0.5};
  COffsetCoedgeMap* map = reinterpret_cast<COffsetCoedgeMap*>(1);
  EXPECT_EQ(F::offsetPolygon(rect, two, &map), nullptr);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(F::offSetLoop(loop, two), nullptr);
  EXPECT_EQ(F::offSetCoedgeList(loop, two), nullptr);
  // The vector and its data() pointer carry the same numbers, so both overloads have to produce
  // the same region.
  CRefPtr<CPolygon> counted(F::offsetPolygon(rect, four)), pointed(F::offsetPolygon(rect, four.data()));
  CRefPtr<CLoop> countedLoop(F::offSetLoop(loop, four));
  CRefPtr<CCoedgeList> countedChain(F::offSetCoedgeList(loop, four));
  // All four results are checked together before any of them is dereferenced below.
  ASSERT_TRUE(counted && pointed && countedLoop && countedChain);
  EXPECT_NEAR(counted->Area(), 9 * 2, 1e-9);
  EXPECT_NEAR(pointed->Area(), counted->Area(), 1e-12);
  EXPECT_NEAR(countedLoop->Area(), counted->Area(), 1e-12);
  EXPECT_EQ(countedChain->CoedgeCount(), 4);
}

TEST(OffSetCoedgeList, OpenChainsByOneDistanceAndPerCoedge) {
  // An L: (0,0) → (10,0) → (10,5); its left is up and to the west.
  CRefPtr<CCoedgeList> chain(new CCoedgeList(std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 5}}));
  // The corner is where the two moved lines meet, while the free ends shift straight sideways.
  // With {2, 0} the first line rises to y = 2 and the second stays at x = 10, so the corner is
  // (10, 2).
  const struct {
    double d0, d1;
    CVec2d start, corner, end;
  } cases[] = {
      {1, 1, {0, 1}, {9, 1}, {9, 5}},
      {-1, -1, {0, -1}, {11, -1}, {11, 5}},
      {2, 0, {0, 2}, {10, 2}, {10, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d0 << "," << c.d1);
    const double d[2] = {c.d0, c.d1};
    // Equal distances go through the single-number overload and unequal ones through the array, so
    // one table covers both.
    CRefPtr<CCoedgeList> out(c.d0 == c.d1 ? F::offSetCoedgeList(chain, c.d0) : F::offSetCoedgeList(chain, d));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->CoedgeCount(), 2);
    EXPECT_NEAR(out->StartPoint().Distance(c.start), 0, 1e-9);
    EXPECT_NEAR(out->GetCurve(0)->EndPoint().Distance(c.corner), 0, 1e-9);
    EXPECT_NEAR(out->EndPoint().Distance(c.end), 0, 1e-9);
  }
  EXPECT_EQ(F::offSetCoedgeList(nullptr, 1.0), nullptr);
  EXPECT_EQ(F::offSetCoedgeList(chain, static_cast<const double*>(nullptr)), nullptr);
  CRefPtr<CCoedgeList> empty(new CCoedgeList);
  // A chain without coedges fails like a null one; there is no empty chain as a result.
  EXPECT_EQ(F::offSetCoedgeList(empty, 1.0), nullptr);
}

// Owns the index arrays offSetLoop hands out.
struct LoopIndices {
  int* offset = nullptr;
  int* init = nullptr;
  // Both pointers start null and delete[] accepts null, so an instance whose call handed out
  // nothing is destroyed without harm.
  ~LoopIndices() {
    delete[] offset;
    delete[] init;
  }
  // The raw arrays carry no length. This one is indexed by input coedge, so n must be the coedge
  // count of the input loop.
  std::vector<int> Offset(int n) const { return std::vector<int>(offset, offset + n); }
  // Indexed by result coedge, so n must be the coedge count of the loop handed back, which can be
  // smaller than the input's.
  std::vector<int> Init(int n) const { return std::vector<int>(init, init + n); }
};

TEST(OffSetLoop, IndexArraysOfFourLines) {
  for (bool ccw : {true, false}) {
    SCOPED_TRACE(ccw);
    CRefPtr<CLoop> loop(Rectangle(0, 0, 10, 4, ccw));
    LoopIndices idx;
    // Inward either way: a clockwise loop moves inward by a negative distance.
    CRefPtr<CLoop> out(F::offSetLoop(loop, ccw ? 1.0 : -1.0, &idx.offset, &idx.init));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->ClockSign(), loop->ClockSign());
    // Area is signed by direction, so the clockwise run would give -16; fabs lets both runs share
    // one expectation.
    EXPECT_NEAR(std::fabs(out->Area()), 8 * 2, 1e-9);
    ASSERT_EQ(out->CoedgeCount(), 4);
    ASSERT_TRUE(idx.offset && idx.init);
    const std::vector<int> offset = idx.Offset(4), init = idx.Init(4);
    for (int i = 0; i < 4; ++i) {
      // A vanished coedge has the index -1, so this must hold before the value is used as a
      // subscript.
      ASSERT_GE(offset[i], 0);
      EXPECT_EQ(init[offset[i]], i);
      // The result coedge is the input coedge moved: parallel, same length less 2.
      const CCurve2d* a = loop->GetCurve(i);
      const CCurve2d* b = out->GetCurve(offset[i]);
      EXPECT_NEAR(a->StartVt().Cross(b->StartVt()), 0, 1e-12);
      // Each neighbour moves in by 1 and takes that much off an end: 10 becomes 8 and 4 becomes 2.
      EXPECT_NEAR(b->Length(), a->Length() - 2, 1e-9);
    }
  }
}

TEST(OffSetLoop, VanishedCoedgeHasNoIndex) {
  // A trapezoid whose short top (coedge 2) is gone once the slanted sides meet.
  CRefPtr<CLoop> loop(PolylineLoop({{0, 0}, {10, 0}, {5.5, 4}, {4.5, 4}}));
  LoopIndices idx;
  // The top moves down from y = 4 to 2.5, but the moved slanted sides already meet at about y =
  // 2.44. A triangle is left, without room for the top.
  CRefPtr<CLoop> out(F::offSetLoop(loop, 1.5, &idx.offset, &idx.init));
  ASSERT_TRUE(out);
  ASSERT_EQ(out->CoedgeCount(), 3);
  const std::vector<int> offset = idx.Offset(4), init = idx.Init(3);
  EXPECT_EQ(offset[2], -1);
  // The three survivors still map both ways, although those after the gap can no longer have their
  // old numbers.
  for (int i : {0, 1, 3}) {
    ASSERT_GE(offset[i], 0);
    EXPECT_EQ(init[offset[i]], i);
  }
  EXPECT_TRUE(out->IsStrictlyValid());
}

TEST(OffSetLoop, PerCoedgeDistancesAndFailures) {
  CRefPtr<CLoop> loop(Rectangle(0, 0, 10, 4));
  const double d[4] = {0, 0, 1, 0};
  CRefPtr<CLoop> out(F::offSetLoop(loop, d));
  ASSERT_TRUE(out);
  EXPECT_NEAR(out->Area(), 10 * 3, 1e-9);

  // Arrays are written only on success.
  int* const untouched = reinterpret_cast<int*>(8);
  int* offset = untouched;
  int* init = untouched;
  EXPECT_EQ(F::offSetLoop(loop, 2.5, &offset, &init), nullptr);
  EXPECT_EQ(F::offSetLoop(nullptr, 1.0, &offset, &init), nullptr);
  EXPECT_EQ(F::offSetLoop(loop, static_cast<const double*>(nullptr), &offset, &init), nullptr);
  EXPECT_EQ(offset, untouched);
  EXPECT_EQ(init, untouched);
}

TEST(OffSetLoop, SplitLoopGivesItsFirstPartWithIndicesOfThatPart) {
  // A dumbbell: two 4 x 4 squares joined by a neck 1 high. Offset inward by
  // 0.75 the neck closes and two squares are left; the loop handed back is
  // one of them, and the coedges that went to the other have no index. Each
  // square is made of five input coedges (its side toward the neck of two).
  CRefPtr<CLoop> loop(PolylineLoop(
      {{0, 0}, {4, 0}, {4, 1.5}, {6, 1.5}, {6, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 2.5}, {4, 2.5}, {4, 4}, {0, 4}}));
  LoopIndices idx;
  CRefPtr<CLoop> out(F::offSetLoop(loop, 0.75, &idx.offset, &idx.init));
  ASSERT_TRUE(out);
  EXPECT_NEAR(std::fabs(out->Area()), 2.5 * 2.5, 1e-9);
  // The first array covers the twelve input coedges, the second just the coedges of the part
  // handed back.
  const std::vector<int> offset = idx.Offset(12), init = idx.Init(out->CoedgeCount());
  int mapped = 0;
  for (int i = 0; i < 12; ++i)
    if (offset[i] >= 0) {
      ++mapped;
      // Indices count within the returned part. One that referred to the other square or to a
      // numbering across both could fall outside init.
      ASSERT_LT(offset[i], out->CoedgeCount());
      EXPECT_EQ(init[offset[i]], i);
    }
  // The other seven input coedges are the five of the other square and the two sides of the neck.
  EXPECT_EQ(mapped, 5);
  // The two collinear pieces on the neck side stay separate coedges, so this square has five and
  // not four.
  EXPECT_EQ(out->CoedgeCount(), 5);
}

TEST(OffSetCurve, LinesAndArcsMoveLeft) {
  CRefPtr<CLine2d> line(new CLine2d({0, 0}, {10, 0}));
  CRefPtr<CCurve2d> moved(F::offSetCurve(line, 2));
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->StartPoint().Distance({0, 2}), 0, 1e-12);
  EXPECT_NEAR(moved->EndPoint().Distance({10, 2}), 0, 1e-12);

  // A quarter circle of radius 3 running counter-clockwise. Its left is toward the centre, so
  // distance 1 gives radius 2 and distance 3 would leave radius 0.
  CRefPtr<CArc2d> arc(new CArc2d({0, 0}, {3, 0}, {0, 3}, 1));
  CRefPtr<CCurve2d> inner(F::offSetCurve(arc, 1));
  ASSERT_TRUE(inner);
  ASSERT_EQ(inner->Type(), CCurve2d::kArc);
  EXPECT_NEAR(static_cast<const CArc2d*>(inner.get())->Radius(), 2, 1e-12);

  EXPECT_EQ(F::offSetCurve(arc, 3), nullptr);  // down to its centre
  EXPECT_EQ(F::offSetCurve(nullptr, 1), nullptr);
}

TEST(TovaOffsetFunc2d, CopyAssignmentDoesNothing) {
  TovaOffsetFunc2d a, b;
  // Compares addresses: the assignment must return its left operand itself, not a copy.
  EXPECT_EQ(&(a = b), &a);
}

}  // namespace
