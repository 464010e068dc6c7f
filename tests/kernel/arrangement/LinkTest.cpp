#include <vector>

#include "kernel/region/RegionFixtures.h"
#include "kora/arrangement/Arrangement.h"

namespace kora::test {
namespace {

// A selection whose edges do not close is reported, not linked into less.
TEST(ArrangementLink, SaysWhenAKeptEdgeClosesNoLoop) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 1, 1)});
  CArrangement arr;
  arr.AddPolygon(square, 0);
  arr.FindCrossings();
  ASSERT_TRUE(arr.SplitAndSnap(nullptr));
  arr.Classify();
  arr.Select([](const int* w) { return w[0] != 0; });
  std::vector<CArrLoop> loops;
  EXPECT_TRUE(arr.Link(loops));
  EXPECT_EQ(loops.size(), 1u);
  arr.Edges()[1].selected = 0;
  loops.clear();
  EXPECT_FALSE(arr.Link(loops));
  EXPECT_TRUE(loops.empty());
}

}  // namespace
}  // namespace kora::test
