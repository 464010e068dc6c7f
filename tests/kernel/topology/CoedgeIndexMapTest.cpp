/*
 * Checks a lookup from a coedge to its polygon, loop, position and flat index. The map is filled
 * once and not refilled after the polygons are edited, so later lookups must reflect their present
 * state.
 */
#include <gtest/gtest.h>

#include "kernel/topology/TopologyFixtures.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/CoedgeIndexMap.h"

namespace kora::testing {
namespace {

TEST(CoedgeIndexMap, FindsPlacesAndFollowsEdits) {
  CRefPtr<CPolygon> a = PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(2, 2, 4, 4, false)});
  CRefPtr<CPolygon> b = PolygonOf({Rectangle(20, 0, 30, 10)});
  CCoedgeIndexMap map;
  map.Add(a);
  map.Add(b);
  map.Add(nullptr);
  CCoedgePlace place;
  ASSERT_TRUE(map.Find(a->GetLoop(1)->GetCoedge(3), place));
  EXPECT_EQ(place.polygon, a.get());
  EXPECT_EQ(place.loop, 1);
  EXPECT_EQ(place.coedge, 3);
  // Flat indices count through the loops of one polygon: 4 coedges in loop 0, then position 3,
  // gives 7.
  EXPECT_EQ(place.flat, 7);
  ASSERT_TRUE(map.Find(b->GetLoop(0)->GetCoedge(1), place));
  EXPECT_EQ(place.polygon, b.get());
  EXPECT_EQ(place.flat, 1);

  // Coedges inserted into a loop and loops inserted before it move the flat index.
  a->GetLoop(0)->InsertCurve(0, new CLine2d({0, 0}, {0, 0}));
  a->InsertLoop(0, Rectangle(50, 50, 51, 51));
  ASSERT_TRUE(map.Find(a->GetLoop(2)->GetCoedge(3), place));
  EXPECT_EQ(place.loop, 2);
  // The new loop holds 4 coedges and the old first loop now 5.
  EXPECT_EQ(place.flat, 4 + 5 + 3);

  CRefPtr<CPolygon> stranger = PolygonOf({Rectangle(0, 0, 1, 1)});
  EXPECT_FALSE(map.Find(stranger->GetLoop(0)->GetCoedge(0), place));
  CCoedge loose;
  EXPECT_FALSE(map.Find(&loose, place));
  EXPECT_FALSE(map.Find(nullptr, place));
  CRefPtr<CLoop> removed = a->GetLoop(2);
  a->DeleteLoop(2);
  EXPECT_FALSE(map.Find(removed->GetCoedge(0), place));
  // Two loops are left, so index 5 is out of range.
  EXPECT_EQ(CCoedgeIndexMap::FlatBase(*a, 5), -1);
}

}  // namespace
}  // namespace kora::testing
