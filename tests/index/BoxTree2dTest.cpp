#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "index/BoxTreeSupport.h"

using namespace boxtree_test;
using kora::CBox2d;

namespace {

// The query [0, 1]² is enlarged by 1.0 to [-1, 2]²: a box is reported when
// its minimum is strictly below 2 and its maximum at least -1 on both axes.
TEST(BoxTree2d, MarginAndConditions) {
  struct Case {
    CBox2d box;
    bool reported;
  } cases[] = {
      {{0.2, 0.2, 0.8, 0.8}, true},
      {{1.5, 0, 2.5, 1}, true},              // 0.5 outside, within the margin
      {{1.9, 1.9, 2.9, 2.9}, true},          // outside on both axes, within the margin
      {{2, 0, 3, 1}, false},                 // minimum x on the enlarged maximum: strict
      {{0, 2, 1, 3}, false},                 // the same on y
      {{-3, 0, -1, 1}, true},                // maximum x on the enlarged minimum: inclusive
      {{0, -3, 1, -1}, true},                // the same on y
      {{-3, -3, -1, -1}, true},              // a corner on the enlarged corner
      {{-3, 0, -1.0000001, 1}, false},
      {{2.0000001, 0, 3, 1}, false},
      {{1.9999999, 1.9999999, 5, 5}, true},
      {{-5, -5, 5, 5}, true},                // contains the query
      {{0.5, 0.5, 0.5, 0.5}, true},          // a point
  };
  const CBox2d query(0, 0, 1, 1);
  // Every box alone, then all together inserted forwards and backwards, so
  // that each sits at the root and deep in the tree.
  std::vector<void*> expected;
  const int n = static_cast<int>(std::size(cases));
  for (int i = 0; i < n; ++i) {
    GBoxTree2d alone;
    alone.add(cases[i].box, handle(i + 1));
    EXPECT_EQ(alone.getIntersectantData(query).size(), cases[i].reported ? 1u : 0u) << "case " << i;
    if (cases[i].reported) expected.push_back(handle(i + 1));
  }
  GBoxTree2d forwards, backwards;
  for (int i = 0; i < n; ++i) forwards.add(cases[i].box, handle(i + 1));
  for (int i = n - 1; i >= 0; --i) backwards.add(cases[i].box, handle(i + 1));
  EXPECT_EQ(sorted(forwards.getIntersectantData(query)), expected);
  EXPECT_EQ(sorted(backwards.getIntersectantData(query)), expected);
  forwards.balanceReBuild();
  EXPECT_EQ(sorted(forwards.getIntersectantData(query)), expected);
}

// A child is on the + side of an axis when strictly greater there and on the
// - side when less, at start levels (minimum corners) and end levels (maximum
// corners) alike; an equal coordinate may go to either side.
TEST(BoxTree2d, ClassificationOfChildren) {
  struct Case {
    CBox2d box;
    std::set<int> children;  // where it may go
  };
  // Against the root's start corner (0, 0).
  const Case startLevel[] = {{{1, 1, 2, 2}, {0}},          {{-1, 1, 0, 2}, {1}}, {{-1, -1, 0, 0}, {2}},
                             {{1, -1, 2, 0}, {3}},         {{0, 0, 5, 5}, {0, 1, 2, 3}},
                             {{0, 1, 1, 2}, {0, 1}},       {{1, 0, 2, 1}, {0, 3}}};
  for (const Case& c : startLevel) {
    GBoxTree2d tree;
    tree.add({0, 0, 1, 1}, handle(1));
    tree.add(c.box, handle(2));
    EXPECT_EQ(c.children.count(childHolding(*tree.getNodeOfIndex(0), handle(2))), 1u);
  }
  // Below the root's child 0, against its end corner (2, 2).
  const Case endLevel[] = {{{1, 1, 3, 3}, {0}}, {{1, 1, 1.5, 3}, {1}}, {{1, 1, 1.5, 1.5}, {2}},
                           {{1, 1, 3, 1.5}, {3}}, {{1, 1, 2, 2}, {0, 1, 2, 3}}, {{1, 1, 2, 3}, {0, 1}}};
  for (const Case& c : endLevel) {
    GBoxTree2d tree;
    tree.add({0, 0, 1, 1}, handle(1));
    tree.add({1, 1, 2, 2}, handle(2));
    tree.add(c.box, handle(3));
    const GBoxTreeNode2d* below = tree.getNodeOfIndex(0)->children[0];
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(c.children.count(childHolding(*below, handle(3))), 1u);
  }
}

TEST(BoxTree2d, InfiniteCoordinates) {
  const double inf = std::numeric_limits<double>::infinity();
  GBoxTree2d tree;
  const CBox2d band(-inf, 0, inf, 1);
  tree.add(band, handle(1));
  tree.add({5, 5, 6, 6}, handle(2));
  EXPECT_EQ(tree.getIntersectantData({100, 0.5, 101, 0.5}), std::vector<void*>{handle(1)});
  EXPECT_EQ(sorted(tree.getIntersectantData({-inf, -inf, inf, inf})), (std::vector<void*>{handle(1), handle(2)}));
  // An infinite box can be removed by its box as well.
  tree.erase(band, handle(1));
  EXPECT_FALSE(tree.dataIsExist(handle(1)));
  EXPECT_EQ(tree.getIntersectantData({-inf, -inf, inf, inf}), std::vector<void*>{handle(2)});
}

}  // namespace
