#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"
#include "tova/Offset2d.h"
#include "tova/OffsetFunc2d.h"

namespace {

using kora::CLoop;
using kora::COffsetCoedgeMap;
using kora::CPolygon;
using kora::CRefPtr;
using kora::testing::PolygonOf;
using kora::testing::PolylineLoop;
using kora::testing::Rectangle;
using Selection = std::vector<std::pair<int, int>>;

// One run of offsetPolygon with its result and maps held.
struct SelectedOffset {
  bool ok = false;
  CRefPtr<CPolygon> result;
  std::vector<std::unique_ptr<COffsetCoedgeMap>> maps;
};

SelectedOffset OffsetSelected(const CPolygon* polygon, const Selection& selection, double d) {
  SelectedOffset run;
  CPolygon* result = nullptr;
  std::vector<COffsetCoedgeMap*> maps;
  run.ok = offsetPolygon(polygon, selection, d, result, maps);
  run.result = result;
  for (COffsetCoedgeMap* m : maps) run.maps.emplace_back(m);
  return run;
}

// A dumbbell: two 4 x 4 squares joined by a neck 1 high; an inward offset
// above 0.5 closes the neck.
CLoop* Dumbbell(bool ccw = true) {
  CLoop* loop = PolylineLoop(
      {{0, 0}, {4, 0}, {4, 1.5}, {6, 1.5}, {6, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 2.5}, {4, 2.5}, {4, 4}, {0, 4}});
  if (!ccw) loop->Reverse();
  return loop;
}

TEST(OffsetPolygonSelection, SelectionPicksTheCoedgesThatMove) {
  // Coedges of Rectangle(0, 0, 10, 4): bottom, right, top, left.
  const struct {
    const char* name;
    Selection selection;
    double d, area;
  } cases[] = {
      {"empty selection moves every coedge", {}, 1, 8 * 2},
      {"only (0, 2): the top", {{0, 2}}, 1, 10 * 3},
      {"pairs of other loops and coedges are ignored", {{0, 2}, {1, 0}, {0, 9}, {-1, -1}}, 1, 10 * 3},
      {"outward", {{0, 0}, {0, 1}}, -1, 11 * 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 10, 4)}));
    SelectedOffset run = OffsetSelected(input, c.selection, c.d);
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.result);
    ASSERT_EQ(run.result->LoopCount(), 1);
    EXPECT_NEAR(run.result->Area(), c.area, 1e-9);
    EXPECT_EQ(run.result->GetLoop(0)->ClockSign(), 1);
    ASSERT_EQ(run.maps.size(), 1u);
    EXPECT_TRUE(run.maps[0]);
  }
}

// A clockwise loop on its own moves inward too (the distance negated), but
// stays clockwise: no region, so the offset fails rather than hand one back.
TEST(OffsetPolygonSelection, AClockwiseLoopAloneIsNoRegion) {
  for (const Selection& selection : {Selection{}, Selection{{0, 0}}}) {
    CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 10, 4, false)}));
    SelectedOffset run = OffsetSelected(input, selection, 1);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.maps.size(), 1u);
    EXPECT_TRUE(run.maps[0]);
  }
}

TEST(OffsetPolygonSelection, HolesShrinkWithTheirOuterLoop) {
  // Every loop moves toward its own inside: the outer loop in, the hole
  // (negated distance, clockwise) in as well. The maps come one per loop.
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 20, 20), Rectangle(6, 6, 14, 14, false)}));
  SelectedOffset run = OffsetSelected(input, {}, 1);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.result->LoopCount(), 2);
  EXPECT_NEAR(run.result->Area(), 18 * 18 - 6 * 6, 1e-9);
  EXPECT_EQ(run.result->GetLoop(1)->ClockSign(), -1);
  EXPECT_TRUE(run.result->IsValid());
  ASSERT_EQ(run.maps.size(), 2u);
  EXPECT_TRUE(run.maps[0] && run.maps[1]);

  // Only the hole's first coedge (its bottom, running left at y = 6) moves, up by 1.
  SelectedOffset one = OffsetSelected(input, {{1, 0}}, 1);
  ASSERT_TRUE(one.ok);
  EXPECT_NEAR(one.result->Area(), 20 * 20 - 8 * 7, 1e-9);
}

TEST(OffsetPolygonSelection, OuterLoopMovedOntoItsHole) {
  // The outer loop alone moves; once it meets the hole the region is unsound.
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(3, 3, 7, 7, false)}));
  const Selection outer = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
  const struct {
    double d;
    bool ok;
  } cases[] = {{2.5, true}, {3, false}, {3.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    SelectedOffset run = OffsetSelected(input, outer, c.d);
    EXPECT_EQ(run.ok, c.ok);
    EXPECT_EQ(run.result != nullptr, c.ok);
    EXPECT_EQ(run.maps.size(), 2u);
    if (c.ok) {
      EXPECT_NEAR(run.result->Area(), 5 * 5 - 4 * 4, 1e-9);
    }
  }
}

TEST(OffsetPolygonSelection, LoopThatDoesNotStayOneLoopFails) {
  const struct {
    const char* name;
    CLoop* loop;
    double d;
  } cases[] = {
      {"split in two", Dumbbell(), 0.75},
      {"collapsed", Rectangle(0, 0, 10, 4), 2.5},
      // A square cavity whose mouth (1 wide) closes when the loop grows by
      // 1: the cavity left inside would be a hole that the single offset
      // loop cannot stand for.
      {"pocket closed off",
       PolylineLoop({{0, 0}, {10, 0}, {10, 10}, {5.5, 10}, {5.5, 8}, {8, 8}, {8, 2}, {2, 2}, {2, 8}, {4.5, 8},
                     {4.5, 10}, {0, 10}}),
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> input(PolygonOf({c.loop}));
    SelectedOffset run = OffsetSelected(input, {}, c.d);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.maps.size(), 1u);
  }
}

TEST(OffsetPolygonSelection, LaterLoopFailingLeavesTheLoopsDone) {
  // The hole is a clockwise dumbbell: shrinking, its neck closes.
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(-5, -5, 15, 9), Dumbbell(false)}));
  SelectedOffset run = OffsetSelected(input, {}, 0.75);
  EXPECT_FALSE(run.ok);
  ASSERT_TRUE(run.result);
  EXPECT_EQ(run.result->LoopCount(), 1);
  EXPECT_NEAR(run.result->Area(), 18.5 * 12.5, 1e-9);
  EXPECT_EQ(run.maps.size(), 2u);
}

TEST(OffsetPolygonSelection, NullAndEmptyInput) {
  SelectedOffset none = OffsetSelected(nullptr, {}, 1);
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.maps.empty());

  CRefPtr<CPolygon> empty(new CPolygon);
  SelectedOffset nothing = OffsetSelected(empty, {}, 1);
  EXPECT_FALSE(nothing.ok);
  EXPECT_FALSE(nothing.result);
  EXPECT_TRUE(nothing.maps.empty());

  // A distance that is not a number: the kernel gives no map, and the null entry is kept.
  CRefPtr<CPolygon> rect(PolygonOf({Rectangle(0, 0, 10, 4)}));
  SelectedOffset nan = OffsetSelected(rect, {}, std::nan(""));
  EXPECT_FALSE(nan.ok);
  ASSERT_EQ(nan.maps.size(), 1u);
  EXPECT_FALSE(nan.maps[0]);
}

TEST(OffsetPolygonSelection, WithoutMapsGivesTheSameResult) {
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 20, 20), Rectangle(6, 6, 14, 14, false)}));
  CPolygon* result = nullptr;
  ASSERT_TRUE(offsetPolygon(input, {{0, 1}, {1, 3}}, 2, result));
  CRefPtr<CPolygon> held(result);
  EXPECT_NEAR(result->Area(), 20 * 18 - 8 * 6, 1e-9);

  CPolygon* failed = nullptr;
  EXPECT_FALSE(offsetPolygon(input, {}, 10, failed));
  EXPECT_EQ(failed, nullptr);
}

}  // namespace

namespace {

TEST(OffsetBadInput, NullOrSoundResultsEverywhere) {
  const double nan = std::nan(""), huge = 1e300;
  const struct {
    const char* name;
    CLoop* loop;
  } cases[] = {
      {"not a number", PolylineLoop({{0, 0}, {10, 0}, {nan, 4}, {0, 4}})},
      {"huge", PolylineLoop({{0, 0}, {huge, 0}, {huge, huge}, {0, huge}})},
      {"zero area", PolylineLoop({{0, 0}, {10, 0}, {5, 0}})},
      {"bow tie", PolylineLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}})},
      {"repeated vertex", PolylineLoop({{0, 0}, {10, 0}, {10, 0}, {10, 4}, {0, 4}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> input(PolygonOf({c.loop}));
    for (double d : {1.0, -1.0}) {
      CRefPtr<CPolygon> whole(TovaOffsetFunc2d::offsetPolygon(input, d));
      EXPECT_TRUE(!whole || whole->IsValid());
      CRefPtr<CLoop> loop(TovaOffsetFunc2d::offSetLoop(c.loop, d));
      EXPECT_TRUE(!loop || loop->IsStrictlyValid());
      SelectedOffset run = OffsetSelected(input, {}, d);
      EXPECT_EQ(run.ok, run.result != nullptr);
      EXPECT_TRUE(!run.result || run.result->IsValid());
    }
  }
}

}  // namespace
