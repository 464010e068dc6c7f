/*
 * Checks the operations that repair, group, split and judge the direction of polygon loops, on
 * small regions whose answers can be worked out by hand. The tests build their input with the
 * fixture helpers, run an operation and compare counts, indices or areas. Inputs are held by
 * CRefPtr, while polygons and loops returned as raw pointers are released here with Free.
 */
#include <vector>

#include "kernel/region/RegionFixtures.h"
#include "kora/region/PolygonOperations.h"

namespace kora::test {
namespace {

TEST(CalLoopDistEpsilon, ClosesSmallGapsAndDropsSpecks) {
  CLoop* loop = new CLoop;
  loop->AddCurve(new CLine2d({0, 0}, {1, 0}));
  loop->AddCurve(new CLine2d({1, 0}, {1, 1e-7}));  // a speck
  loop->AddCurve(new CLine2d({1, 4e-7}, {1, 1}));
  loop->AddCurve(new CArc2d({0.5, 1}, {1, 1}, {0, 1}, 1));
  loop->AddCurve(new CLine2d({0, 1 - 3e-7}, {0, 0}));
  CRefPtr<CPolygon> p = Region({loop});
  const double gap = CalLoopDistEpsilon(p, 1e-6);
  // Without the speck the gap runs from (1, 0) to (1, 4e-7), so the largest is 4e-7, not the 3e-7
  // left at (0, 1).
  EXPECT_NEAR(gap, 4e-7, 1e-12);
  EXPECT_EQ(p->GetLoop(0)->CoedgeCount(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(p->GetLoop(0)->GetCurve(i)->EndPoint(), p->GetLoop(0)->GetCurve((i + 1) % 4)->StartPoint());
  EXPECT_TRUE(p->IsValid());
}

TEST(CreateConnectedPolygons, GroupsHolesWithTheirOuterLoops) {
  // Holes listed away from their outer loops, one hole in no outer loop.
  const CRefPtr<CPolygon> p = Region({Rect(0, 0, 4, 4), Rect(10, 0, 14, 4), Hole(Rect(11, 1, 13, 3)),
                                      Hole(Rect(1, 1, 3, 3)), Hole(Rect(20, 0, 21, 1))});
  std::vector<std::vector<int>> groups;
  CreateConnectedPolygons(p, groups);
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{0, 3}, {1, 2}, {4}}));
  std::vector<CPolygon*> parts;
  CreateConnectedPolygons(p, parts);
  ASSERT_EQ(parts.size(), 3u);
  // The outer square's 16 less the 4 of its hole, loop 3.
  EXPECT_NEAR(parts[0]->Area(), 12, 1e-12);
  EXPECT_TRUE(parts[1]->IsValid());
  for (CPolygon* part : parts) Free(part);
}

TEST(SplitIrregularLoop, SeparatesAtCrossingsAndTouchingVertices) {
  struct Row {
    const char* name;
    std::vector<V> loop;
    std::vector<double> areas;  // in any order
  };
  const Row rows[] = {
      {"figure eight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {-1, 1}},
      {"touching corner", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, {1, 1}},
      {"simple", {{0, 0}, {1, 0}, {1, 1}}, {0.5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CRefPtr<CLoop> loop = Loop(row.loop);
    std::vector<CLoop*> parts;
    ASSERT_EQ(SplitIrregularLoop(loop, parts), static_cast<int>(row.areas.size()));
    std::vector<double> areas;
    for (CLoop* part : parts) {
      areas.push_back(std::round(part->Area() * 1e9) / 1e9);
      EXPECT_TRUE(part->IsStrictlyValid());
      Free(part);
    }
    // Only the computed areas are sorted, so a row must list its own in ascending order: the
    // figure eight crosses at (1, 1) into a clockwise triangle, -1, and a counter-clockwise one,
    // 1.
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, row.areas);
  }
}

TEST(IsLoopDirCorrect, OuterLoopsCounterClockwiseHolesClockwise) {
  EXPECT_TRUE(IsLoopDirCorrect(Region({Rect(0, 0, 4, 4), Hole(Rect(1, 1, 3, 3))})));
  EXPECT_TRUE(IsLoopDirCorrect(Region({Rect(0, 0, 4, 4), Rect(5, 0, 6, 1)})));
  EXPECT_FALSE(IsLoopDirCorrect(Region({Hole(Rect(0, 0, 4, 4))})));
  // Both loops run counter-clockwise; unlike the side-by-side pair above, one lies inside the
  // other.
  EXPECT_FALSE(IsLoopDirCorrect(Region({Rect(0, 0, 4, 4), Rect(1, 1, 3, 3)})));
  EXPECT_FALSE(IsLoopDirCorrect(nullptr));
}

}  // namespace
}  // namespace kora::test
