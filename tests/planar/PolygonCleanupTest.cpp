#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "support/ExpectPoint.h"
#include "tova/PolygonCleanup.h"

using namespace kora;
using kora::testing::ExpectSamePoint;
using kora::testing::PolygonOf;
using kora::testing::PolylineLoop;
using kora::testing::Rectangle;

namespace {

using IndexMap = std::map<std::pair<int, int>, int>;

TEST(AdjustPolygon, DropsSliversAndJoinsWhatContinues) {
  // A square with an extra vertex on its bottom side, an arc side, and a
  // sliver of area 0.5 between two real loops.
  CRefPtr<CPolygon> p = PolygonOf({PolylineLoop({{0, 0}, {1, 0}, {0, 1}}), PolylineLoop({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}),
                                   PolylineLoop({{10, 0}, {11, 0}, {10, 1}})});
  CLoop* round = p->NewLoop();
  round->AddCurve(new CLine2d({20, 0}, {24, 0}));
  round->AddCurve(new CArc2d({22, 0}, {24, 0}, {20, 0}, 1));
  adjustPolygon(p);
  ASSERT_EQ(p->LoopCount(), 2);
  EXPECT_EQ(p->GetLoop(0)->CoedgeCount(), 4);
  EXPECT_NEAR(p->Area(), 16 + 2 * kora::testing::kPi, 1e-9);
  EXPECT_EQ(p->GetLoop(1)->CoedgeCount(), 2);  // an arc and a line stay apart
  adjustPolygon(nullptr);

  CRefPtr<CPolygon> sliver = PolygonOf({PolylineLoop({{0, 0}, {1, 0}, {0, 1}})});
  adjustPolygon(sliver);
  EXPECT_EQ(sliver->LoopCount(), 0);

  // The seam of a loop joins too: collinear first and last sides.
  CRefPtr<CPolygon> seam = PolygonOf({PolylineLoop({{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}})});
  normalizePolygon(seam);
  EXPECT_EQ(seam->GetLoop(0)->CoedgeCount(), 4);
}

TEST(MergePolyon, OneOutlineOrNothing) {
  const CRefPtr<CPolygon> a = PolygonOf({Rectangle(0, 0, 4, 4)}), b = PolygonOf({Rectangle(2, 2, 6, 6)});
  const CRefPtr<CPolygon> united = mergePolyon(a, b);
  ASSERT_NE(united, nullptr);
  EXPECT_NEAR(united->Area(), 28, 1e-9);
  EXPECT_TRUE(united->IsValid(0x101F));
  EXPECT_EQ(united->GetLoop(0)->CoedgeCount(), 8);
  EXPECT_EQ(a->GetLoop(0)->CoedgeCount(), 4);  // inputs unchanged

  const CRefPtr<CPolygon> apart = PolygonOf({Rectangle(10, 0, 12, 2)});
  EXPECT_EQ(mergePolyon(a, apart), nullptr);
  const CRefPtr<CPolygon> copy = mergePolyon(nullptr, b);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), b.get());
  EXPECT_EQ(mergePolyon(nullptr, nullptr), nullptr);
  // A frame: one outline with a hole is accepted.
  const CRefPtr<CPolygon> left = PolygonOf({PolylineLoop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 4}, {0, 4}})});
  const CRefPtr<CPolygon> right = PolygonOf({PolylineLoop({{2, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 3}, {3, 3}, {3, 1}, {2, 1}})});
  const CRefPtr<CPolygon> frame = mergePolyon(left, right);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->LoopCount(), 2);
  EXPECT_NEAR(frame->Area(), 12, 1e-9);
}

TEST(SplitPolygon, PiecesAreConnectedAndSimple) {
  const CRefPtr<CPolygon> square = PolygonOf({Rectangle(0, 0, 4, 4)});
  const CRefPtr<CCoedgeList> cutter = new CCoedgeList(std::vector<CVec2d>{{1, -1}, {1, 5}});
  // A loop touching itself at a corner, which the caller had put in the
  // vector: divided as well, into two counter-clockwise loops.
  CPolygon* eight = PolygonOf(
      {PolylineLoop({{10, 0}, {12, 0}, {12, 2}, {14, 2}, {14, 4}, {12, 4}, {12, 2}, {10, 2}})});
  std::vector<CPolygon*> pieces = {eight};
  ASSERT_TRUE(splitPolygon(square, cutter, pieces, true, kExtendCurve));
  ASSERT_EQ(pieces.size(), 3u);
  ASSERT_EQ(eight->LoopCount(), 2);
  EXPECT_EQ(eight->GetLoop(0)->ClockSign(), 1);
  EXPECT_EQ(eight->GetLoop(1)->ClockSign(), 1);
  EXPECT_NEAR(eight->Area(), 8, 1e-9);
  double area = 0;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_TRUE(pieces[i]->IsValid(0x101F));
    area += pieces[i]->Area();
  }
  EXPECT_NEAR(area, 16, 1e-9);

  const CRefPtr<CCoedgeList> outside = new CCoedgeList(std::vector<CVec2d>{{10, -1}, {10, 5}});
  EXPECT_FALSE(splitPolygon(square, outside, pieces, false, kExtendCurve));
  EXPECT_EQ(pieces.size(), 3u);
  EXPECT_FALSE(splitPolygon(nullptr, cutter, pieces, false, kExtendCurve));
  for (CPolygon* p : pieces) Free(p);
}

TEST(SimpleRemoveOverlapLineCoedge, SpikesGoAndTheMapSaysWhere) {
  {
    // A spike up from the top side and straight back.
    CRefPtr<CPolygon> p = PolygonOf({PolylineLoop({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 6}, {2, 4}, {0, 4}})});
    IndexMap map;
    simpleRemoveOverlapLineCoedge(p, map);
    EXPECT_EQ(p->GetLoop(0)->CoedgeCount(), 5);
    EXPECT_NEAR(p->Area(), 16, 1e-12);
    EXPECT_EQ(map, (IndexMap{{{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 2}, {{0, 3}, -1}, {{0, 4}, -1}, {{0, 5}, 3}, {{0, 6}, 4}}));
  }
  {
    // The spike across the loop's start: the last line out, the first back.
    CRefPtr<CPolygon> p = PolygonOf({PolylineLoop({{2, 6}, {2, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {2, 4}})});
    IndexMap map;
    simpleRemoveOverlapLineCoedge(p, map);
    EXPECT_EQ(p->GetLoop(0)->CoedgeCount(), 5);
    EXPECT_NEAR(p->Area(), 16, 1e-12);
    EXPECT_EQ(map.at({0, 0}), -1);
    EXPECT_EQ(map.at({0, 6}), -1);
    EXPECT_EQ(map.at({0, 1}), 0);
    EXPECT_EQ(map.at({0, 5}), 4);
  }
  {
    // Back only part of the way: the first line goes, the second starts where it did.
    CRefPtr<CPolygon> p = PolygonOf({PolylineLoop({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 6}, {2, 5}, {0, 4}})});
    IndexMap map;
    simpleRemoveOverlapLineCoedge(p, map);
    EXPECT_EQ(map.at({0, 3}), -1);
    EXPECT_EQ(map.at({0, 4}), 3);
    ExpectSamePoint(p->GetLoop(0)->GetCurve(3)->StartPoint(), {2, 4});
    ExpectSamePoint(p->GetLoop(0)->GetCurve(3)->EndPoint(), {2, 5});
  }
  IndexMap untouched;
  simpleRemoveOverlapLineCoedge(nullptr, untouched);
  EXPECT_TRUE(untouched.empty());
}

TEST(PolygonMeasures, CentreInsideAndInnerLength) {
  const CRefPtr<CPolygon> square = PolygonOf({Rectangle(0, 0, 4, 2)});
  ExpectSamePoint(getPolygonCenter(square, {1, 0}), {2, 1});
  // An L whose barycentre lies in the notch.
  const CRefPtr<CPolygon> ell = PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}})});
  const double g = 54.5 / 19;
  ExpectSamePoint(getPolygonCenter(ell, {1, 0}), {0.5, g});
  ExpectSamePoint(getPolygonCenter(ell, {0, 1}), {g, 0.5});
  ExpectSamePoint(getPolygonCenter(nullptr, {1, 0}), {0, 0});

  const CRefPtr<CPolygon> wide = PolygonOf({Rectangle(0, 0, 10, 4)});
  CVec2d point(5, 2);
  EXPECT_NEAR(getInnerLength(wide, point, {1, 0}), 10, 1e-12);
  ExpectSamePoint(point, {5, 2});
  point = {1, 1};
  EXPECT_NEAR(getInnerLength(wide, point, {0, 1}), 4, 1e-12);
  ExpectSamePoint(point, {1, 2});
  point = {20, 20};
  EXPECT_EQ(getInnerLength(wide, point, {1, 0}), 0);
  ExpectSamePoint(point, {0, 0});
  EXPECT_EQ(getInnerLength(nullptr, point, {1, 0}), 0);
}

}  // namespace
