#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "index/BoxTreeSupport.h"

using namespace boxtree_test;
using kora::CBox3d;

namespace {

const CBox3d kUnit(0, 0, 0, 1, 1, 1);

CBox3d xSpan(double x0, double x1) { return CBox3d(x0, 0, 0, x1, 1, 1); }

// Inclusive within 1e-6; without the flag, boxes that only touch the query
// (a shared face, edge or corner, or a gap within the tolerance) are left out.
TEST(BoxTree3d, TouchingBoxesAndTheFlag) {
  struct Case {
    CBox3d box;
    bool withFlag, withoutFlag;
  } cases[] = {
      {{0.5, 0.5, 0.5, 1.5, 1.5, 1.5}, true, true},
      {kUnit, true, true},
      {{0.2, 0.2, 0.2, 0.8, 0.8, 0.8}, true, true},
      {xSpan(1, 2), true, false},                   // a shared face
      {{0, 0, -1, 1, 1, 0}, true, false},           // a shared face below
      {{1, 1, 0, 2, 2, 1}, true, false},            // a shared edge
      {{1, 1, 1, 2, 2, 2}, true, false},            // a shared corner
      {xSpan(1 + 0.5e-6, 2), true, false},          // a gap within the tolerance
      {xSpan(1 - 0.5e-6, 2), true, false},          // an overlap within the tolerance
      {xSpan(1 + 2e-6, 2), false, false},
      {xSpan(-2, -2e-6), false, false},
      {{5, 5, 5, 6, 6, 6}, false, false},
      {xSpan(1, 1), true, false},                   // flat, on the face
      {xSpan(0.5, 0.5), true, true},                // flat, inside
  };
  const int n = static_cast<int>(std::size(cases));
  std::vector<void*> expected[2];
  for (int i = 0; i < n; ++i) {
    GBoxTree3d alone;
    alone.add(cases[i].box, handle(i + 1));
    EXPECT_EQ(alone.getIntersectantData(kUnit, true).size(), cases[i].withFlag ? 1u : 0u) << "case " << i;
    EXPECT_EQ(alone.getIntersectantData(kUnit, false).size(), cases[i].withoutFlag ? 1u : 0u) << "case " << i;
    if (cases[i].withoutFlag) expected[0].push_back(handle(i + 1));
    if (cases[i].withFlag) expected[1].push_back(handle(i + 1));
  }
  GBoxTree3d forwards, backwards;
  for (int i = 0; i < n; ++i) forwards.add(cases[i].box, handle(i + 1));
  for (int i = n - 1; i >= 0; --i) backwards.add(cases[i].box, handle(i + 1));
  for (int flag = 0; flag < 2; ++flag) {
    EXPECT_EQ(sorted(forwards.getIntersectantData(kUnit, flag)), expected[flag]);
    EXPECT_EQ(sorted(backwards.getIntersectantData(kUnit, flag)), expected[flag]);
  }
  forwards.balanceReBuild();
  EXPECT_EQ(sorted(forwards.getIntersectantData(kUnit, true)), expected[1]);
}

// Boxes whose corners lie within the tolerance of a node's corner: the answer
// is the same whichever of the two boxes is the root.
TEST(BoxTree3d, ToleranceBandDoesNotDependOnTheTree) {
  struct Case {
    CBox3d first, second;
    bool secondReported;
  } cases[] = {
      // The second starts 1.4e-6 beyond the first, 0.5e-6 beyond the query.
      {xSpan(1 - 0.9e-6, 2), xSpan(1 + 0.5e-6, 2), true},
      // The second starts within the tolerance of the first but 1.8e-6
      // beyond the query.
      {{1 + 0.9e-6, 0.5, 0.5, 2, 1, 1}, {1 + 1.8e-6, 0.2, 0.2, 2, 1, 1}, false},
  };
  for (const Case& c : cases) {
    const std::vector<void*> expected = c.secondReported ? std::vector<void*>{handle(1), handle(2)}
                                                         : std::vector<void*>{handle(1)};
    GBoxTree3d a, b;
    a.add(c.first, handle(1));
    a.add(c.second, handle(2));
    b.add(c.second, handle(2));
    b.add(c.first, handle(1));
    EXPECT_EQ(sorted(a.getIntersectantData(kUnit, true)), expected);
    EXPECT_EQ(sorted(b.getIntersectantData(kUnit, true)), expected);
  }
}

// A sign of 0 (within the tolerance) counts as - at a start level and as +
// at an end level; an exactly equal coordinate may go to either side.
TEST(BoxTree3d, ClassificationOfChildren) {
  struct Case {
    CBox3d box;
    std::set<int> children;  // where it may go
  };
  const double t = 0.5e-6;  // within the tolerance
  // Against the root's start corner (0, 0, 0).
  const Case startLevel[] = {
      {{1, 1, 1, 2, 2, 2}, {0}},       {{-1, 1, 1, 0, 2, 2}, {1}},   {{-1, -1, 1, 0, 0, 2}, {2}},
      {{1, -1, 1, 2, 0, 2}, {3}},      {{1, 1, -1, 2, 2, 0}, {4}},   {{-1, -1, -1, 0, 0, 0}, {6}},
      {{1, -1, -1, 2, 0, 0}, {7}},     {{t, -t, t, 1, 1, 1}, {6}},   {{2e-6, t, -t, 1, 1, 1}, {7}},
      {{0, 1, 1, 1, 2, 2}, {0, 1}},    {{0, 0, 0, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {{-1e12, 0, 0, 1, 1, 1}, {7}},  // beyond the coordinate limit
  };
  for (const Case& c : startLevel) {
    GBoxTree3d tree;
    tree.add(kUnit, handle(1));
    tree.add(c.box, handle(2));
    EXPECT_EQ(c.children.count(childHolding(*tree.getNodeOfIndex(0), handle(2))), 1u);
  }
  // Below the root's child 0, against its end corner (2, 2, 2).
  const Case endLevel[] = {
      {{1, 1, 1, 2 + t, 2 - t, 2 + t}, {0}},
      {{1, 1, 1, 2 - t, 2 + t, 2 - t}, {0}},
      {{1, 1, 1, 2 - 2e-6, 2 + t, 2 - t}, {1}},
      {{1, 1, 1, 2 - 2e-6, 2 - 2e-6, 2 - 2e-6}, {6}},
      {{1, 1, 1, 3, 2 - 2e-6, 3}, {3}},
      {{1, 1, 1, 2, 3, 3}, {0, 1}},
  };
  for (const Case& c : endLevel) {
    GBoxTree3d tree;
    tree.add(kUnit, handle(1));
    tree.add({1, 1, 1, 2, 2, 2}, handle(2));
    tree.add(c.box, handle(3));
    const GBoxTreeNode3d* below = tree.getNodeOfIndex(0)->children[0];
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(c.children.count(childHolding(*below, handle(3))), 1u);
  }
}

// Coordinates beyond 1e11 cannot be classified: such a box is kept and can be
// found and erased by handle, but a search never reports it, and a query box
// beyond the limit gets nothing.
TEST(BoxTree3d, CoordinatesBeyondTheLimit) {
  const double inf = std::numeric_limits<double>::infinity();
  const CBox3d huge(-1e12, 0, 0, 1, 1, 1);
  const CBox3d infinite(0, 0, -inf, 1, 1, 1);
  GBoxTree3d tree;
  tree.add(kUnit, handle(1));
  tree.add(huge, handle(2));
  tree.add(infinite, handle(3));
  tree.add({0.2, 0.2, 0.2, 0.4, 0.4, 0.4}, handle(4));
  EXPECT_EQ(tree.getCount(), 4);
  EXPECT_EQ(sorted(tree.getIntersectantData(kUnit, true)), (std::vector<void*>{handle(1), handle(4)}));
  EXPECT_TRUE(tree.getIntersectantData(CBox3d(0, 0, 0, 1, 1, 2e11), true).empty());
  ASSERT_EQ(tree.find(handle(2)).size(), 1u);
  EXPECT_EQ(*tree.find(handle(2))[0], huge);

  tree.erase(huge, handle(2));
  tree.erase(infinite, handle(3));
  EXPECT_FALSE(tree.dataIsExist(handle(2)));
  EXPECT_FALSE(tree.dataIsExist(handle(3)));
  EXPECT_EQ(sorted(tree.getIntersectantData(kUnit, true)), (std::vector<void*>{handle(1), handle(4)}));

  // Filed below a box that cannot be compared, boxes are still found.
  GBoxTree3d below;
  below.add(huge, handle(2));
  below.add(kUnit, handle(1));
  below.add({0.2, 0.2, 0.2, 0.4, 0.4, 0.4}, handle(4));
  EXPECT_EQ(below.getIntersectantData(kUnit, true), (std::vector<void*>{handle(1), handle(4)}));
  below.erase(handle(2));  // stays in the tree, marked
  EXPECT_EQ(below.getIntersectantData(kUnit, false), (std::vector<void*>{handle(1), handle(4)}));
}

}  // namespace
