// Behaviour shared by the 2D and 3D box trees: validity, the data index,
// lazy removal and rebuilds, copying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <type_traits>
#include <utility>

#include "index/BoxTreeSupport.h"

using namespace boxtree_test;

namespace {

template <class D>
class BoxTreeTest : public ::testing::Test {
 protected:
  using Tree = typename D::Tree;
  using Box = typename D::Box;
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  // Unit boxes 10 apart along x, handle i + 1 at x = 10 i: a query around
  // one of them meets no other, margin included.
  static Box slot(int i) { return D::box(10.0 * i, 10.0 * i + 1); }
  static std::vector<void*> at(const Tree& tree, int i) { return D::query(tree, slot(i)); }

  struct Depths {
    double mean;
    int max;
  };
  // Depths of the nodes of a tree with no removed box: its root is the one
  // indexed node that is nobody's child.
  static Depths depths(const Tree& tree) {
    using Node = std::remove_pointer_t<decltype(tree.getNodeOfIndex(0))>;
    const int n = tree.getCount();
    std::set<const Node*> children;
    for (int i = 0; i < n; ++i)
      for (const Node* child : tree.getNodeOfIndex(i)->children)
        if (child) children.insert(child);
    EXPECT_EQ(children.size(), static_cast<std::size_t>(n - 1));
    const Node* root = nullptr;
    for (int i = 0; i < n && !root; ++i)
      if (!children.count(tree.getNodeOfIndex(i))) root = tree.getNodeOfIndex(i);
    if (!root) return {0, 0};
    long long sum = 0;
    int max = 0;
    std::vector<std::pair<const Node*, int>> pending{{root, 0}};
    while (!pending.empty()) {
      const auto [node, depth] = pending.back();
      pending.pop_back();
      sum += depth;
      max = std::max(max, depth);
      for (const Node* child : node->children)
        if (child) pending.emplace_back(child, depth + 1);
    }
    return {static_cast<double>(sum) / n, max};
  }
};

using Dims = ::testing::Types<Dim2, Dim3>;
TYPED_TEST_SUITE(BoxTreeTest, Dims);

TYPED_TEST(BoxTreeTest, EmptyTreeAnswersNothing) {
  typename TestFixture::Tree tree;
  EXPECT_EQ(tree.getCount(), 0);
  EXPECT_TRUE(TypeParam::query(tree, TypeParam::box(-1e9, 1e9, -1e9, 1e9)).empty());
  EXPECT_TRUE(tree.find(handle(1)).empty());
  EXPECT_FALSE(tree.dataIsExist(handle(1)));
  EXPECT_EQ(tree.getNodeOfIndex(0), nullptr);
  tree.erase(handle(1));
  tree.erase(TypeParam::box(0, 1), handle(1));
  EXPECT_EQ(tree.getCount(), 0);
  EXPECT_TRUE(tree.getSorted());
}

// Valid means max + 1e-12 >= min on every axis; a NaN anywhere makes a box
// invalid, so it can neither enter the tree nor turn a query into garbage.
TYPED_TEST(BoxTreeTest, InvalidBoxesAreIgnored) {
  using Box = typename TestFixture::Box;
  const double nan = TestFixture::kNaN;
  struct Case {
    Box box;
    bool added;
  };
  Box nanMax = TypeParam::box(0, 1);
  nanMax.max.y = nan;
  const Case cases[] = {
      {TypeParam::box(1, 1 - 2e-12), false},
      {TypeParam::box(1, 1 - 0.5e-12), true},
      {TypeParam::box(1, 1), true},
      {TypeParam::box(nan, 1), false},
      {TypeParam::box(0, nan), false},
      {TypeParam::box(0, 1, nan, 1), false},
      {nanMax, false},
      {Box(), false},
  };
  for (const Case& c : cases) {
    typename TestFixture::Tree tree;
    tree.add(TestFixture::slot(0), handle(1));
    tree.add(c.box, handle(2));
    EXPECT_EQ(tree.getCount(), c.added ? 2 : 1);
    EXPECT_EQ(tree.dataIsExist(handle(2)), c.added);
    // The tree still answers as before, and an invalid query gets nothing.
    EXPECT_EQ(sorted(TestFixture::at(tree, 0)), (c.added ? sorted({handle(1), handle(2)}) : std::vector<void*>{handle(1)}))
        << c.box.min.x << " " << c.box.max.x;
    if (!c.box.IsValid()) {
      EXPECT_TRUE(TypeParam::query(tree, c.box).empty());
    }
  }
}

// The tree is rebuilt at once when count / 3 < deleted count.
TYPED_TEST(BoxTreeTest, RebuildThreshold) {
  struct Case {
    int added, erased, countAfter;
  } cases[] = {{3, 1, 3}, {3, 2, 1}, {1, 1, 0}, {6, 2, 6}, {6, 3, 3}, {7, 3, 4}, {9, 3, 9}, {9, 4, 5}};
  for (const Case& c : cases) {
    typename TestFixture::Tree tree;
    for (int i = 0; i < c.added; ++i) tree.add(TestFixture::slot(i), handle(i + 1));
    for (int i = 0; i < c.erased; ++i) tree.erase(handle(i + 1));
    EXPECT_EQ(tree.getCount(), c.countAfter) << c.added << " added, " << c.erased << " erased";
    for (int i = 0; i < c.added; ++i)
      EXPECT_EQ(TestFixture::at(tree, i), i < c.erased ? std::vector<void*>{} : std::vector<void*>{handle(i + 1)});
    // A rebuild leaves no marked node behind: the next erase does not rebuild.
    if (c.countAfter < c.added && c.countAfter > 1) {
      tree.erase(handle(c.added));
      EXPECT_EQ(tree.getCount(), c.countAfter);
    }
  }
}

TYPED_TEST(BoxTreeTest, EraseByHandleAndByBox) {
  typename TestFixture::Tree tree;
  void* shared = handle(5);
  for (int i = 0; i < 3; ++i) tree.add(TestFixture::slot(i), shared);
  tree.add(TestFixture::slot(3), handle(4));
  tree.add(TestFixture::slot(4), handle(9));  // the last index entry

  tree.erase(TestFixture::slot(1), handle(4));  // right box, wrong handle
  tree.erase(TestFixture::slot(7), shared);     // right handle, wrong box
  EXPECT_EQ(tree.find(shared).size(), 3u);

  tree.erase(TestFixture::slot(1), shared);
  EXPECT_EQ(tree.find(shared).size(), 2u);
  EXPECT_TRUE(TestFixture::at(tree, 1).empty());
  EXPECT_EQ(TestFixture::at(tree, 2), std::vector<void*>{shared});

  tree.erase(TestFixture::slot(4), handle(9));
  EXPECT_FALSE(tree.dataIsExist(handle(9)));
  EXPECT_EQ(tree.getNodeOfIndex(2)->data, shared);
  EXPECT_EQ(tree.getNodeOfIndex(3), nullptr);

  tree.erase(shared);
  EXPECT_FALSE(tree.dataIsExist(shared));
  EXPECT_TRUE(TestFixture::at(tree, 0).empty());
  EXPECT_TRUE(TestFixture::at(tree, 2).empty());
  EXPECT_EQ(TestFixture::at(tree, 3), std::vector<void*>{handle(4)});
}

TYPED_TEST(BoxTreeTest, FindOrderAndDuplicates) {
  typename TestFixture::Tree tree;
  tree.add(TestFixture::slot(0), handle(2));
  tree.add(TestFixture::slot(1), handle(1));
  tree.add(TestFixture::slot(2), handle(2));
  tree.add(TestFixture::slot(2), handle(2));  // the same box twice

  const auto boxes = tree.find(handle(2));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(*boxes[0], TestFixture::slot(2));  // the latest first
  EXPECT_EQ(*boxes[2], TestFixture::slot(0));
  EXPECT_EQ(tree.getNodeOfIndex(0)->data, handle(1));  // index ascending by handle

  // Once per matching box.
  EXPECT_EQ(TestFixture::at(tree, 2), (std::vector<void*>{handle(2), handle(2)}));
  EXPECT_EQ(sorted(TypeParam::query(tree, TypeParam::box(0, 21))),
            (std::vector<void*>{handle(1), handle(2), handle(2), handle(2)}));

  tree.erase(TestFixture::slot(2), handle(2));
  EXPECT_EQ(TestFixture::at(tree, 2), std::vector<void*>{handle(2)});
}

// Handles out of order, some shared, some boxes removed before the rebuild.
TYPED_TEST(BoxTreeTest, BalanceReBuildKeepsEveryHandle) {
  typename TestFixture::Tree tree;
  const int n = 300;
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int i : order) tree.add(TestFixture::slot(i), handle(i / 2 + 1));
  for (int i = 0; i < n; i += 10) tree.erase(TestFixture::slot(i), handle(i / 2 + 1));

  tree.balanceReBuild();
  EXPECT_EQ(tree.getCount(), n - n / 10);
  for (int i = 1; i < tree.getCount(); ++i)
    EXPECT_LE(tree.getNodeOfIndex(i - 1)->data, tree.getNodeOfIndex(i)->data);
  for (int i = 0; i < n; ++i) {
    const bool live = i % 10 != 0;
    EXPECT_EQ(TestFixture::at(tree, i), live ? std::vector<void*>{handle(i / 2 + 1)} : std::vector<void*>{});
    EXPECT_TRUE(tree.dataIsExist(handle(i / 2 + 1)));
  }
  for (int h = 1; h <= n / 2; ++h) {
    EXPECT_EQ(tree.find(handle(h)).size(), h % 5 == 1 ? 1u : 2u) << h;
    tree.erase(handle(h));
    EXPECT_FALSE(tree.dataIsExist(handle(h)));
  }
  EXPECT_EQ(tree.getCount(), 0);
}

// Random boxes in the unit square or cube: after balanceReBuild the average
// depth stays near the logarithm to the base of the child count (a rebuild
// that splits one axis per node gets near the base-2 logarithm instead).
TYPED_TEST(BoxTreeTest, BalanceReBuildGivesLogarithmicDepth) {
  using Tree = typename TestFixture::Tree;
  using Box = typename TestFixture::Box;
  constexpr int kAxes = sizeof(Box) / (2 * sizeof(double));
  constexpr int kChildren = 1 << kAxes;
  const int n = 4096;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  Tree tree;
  for (int i = 0; i < n; ++i) {
    Box box = TestFixture::slot(0);
    for (int k = 0; k < kAxes; ++k) {
      box.min[k] = unit(random);
      box.max[k] = box.min[k] + 0.01 * unit(random);
    }
    tree.add(box, handle(i + 1));
  }
  tree.balanceReBuild();
  EXPECT_LE(TestFixture::depths(tree).mean, std::log(n) / std::log(kChildren) + 1);
}

// Identical boxes spread over the children instead of forming a chain, when
// added one by one and after balanceReBuild; all of them are still found and
// erased one by one.
TYPED_TEST(BoxTreeTest, IdenticalBoxesKeepTheTreeShallow) {
  using Box = typename TestFixture::Box;
  constexpr int kChildren = 1 << (sizeof(Box) / (2 * sizeof(double)));
  const int n = 4096;
  const double logN = std::log(n) / std::log(kChildren);
  typename TestFixture::Tree tree;
  for (int i = 0; i < n; ++i) tree.add(TestFixture::slot(0), handle(i + 1));
  for (int pass = 0; pass < 2; ++pass) {
    const auto d = TestFixture::depths(tree);
    EXPECT_LE(d.mean, logN + 2) << pass;
    EXPECT_LE(d.max, 3 * logN + 2) << pass;
    tree.balanceReBuild();
  }
  EXPECT_EQ(TestFixture::at(tree, 0).size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; i += 2) tree.erase(TestFixture::slot(0), handle(i + 1));
  EXPECT_EQ(TestFixture::at(tree, 0).size(), static_cast<std::size_t>(n / 2));
}

// A caller may change a stored box through the pointer from find; the tree
// then no longer files it where its box says, but erasing it still works.
TYPED_TEST(BoxTreeTest, BoxChangedThroughFindCanStillBeErased) {
  typename TestFixture::Tree tree;
  for (int i = 0; i < 50; ++i) tree.add(TestFixture::slot(i), handle(i + 1));
  *tree.find(handle(20))[0] = TestFixture::slot(-500);
  tree.erase(handle(20));
  EXPECT_FALSE(tree.dataIsExist(handle(20)));
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(TestFixture::at(tree, i), i == 19 ? std::vector<void*>{} : std::vector<void*>{handle(i + 1)});
}

// Unsorted mode appends; lookups by handle still answer correctly there.
TYPED_TEST(BoxTreeTest, UnsortedModeAppendsAndSortsOnReturn) {
  typename TestFixture::Tree tree;
  tree.setSorted(false);
  const int handles[] = {5, 3, 9, 3, 1};
  for (int i = 0; i < 5; ++i) tree.add(TestFixture::slot(i), handle(handles[i]));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tree.getNodeOfIndex(i)->data, handle(handles[i]));
  EXPECT_EQ(tree.find(handle(3)).size(), 2u);
  EXPECT_TRUE(tree.dataIsExist(handle(9)));
  EXPECT_FALSE(tree.dataIsExist(handle(4)));
  tree.erase(TestFixture::slot(3), handle(3));
  EXPECT_EQ(tree.find(handle(3)).size(), 1u);

  tree.setSorted(true);
  EXPECT_TRUE(tree.getSorted());
  const int expected[] = {1, 3, 5, 9};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tree.getNodeOfIndex(i)->data, handle(expected[i]));
  tree.erase(handle(5));
  EXPECT_TRUE(TestFixture::at(tree, 0).empty());
  EXPECT_EQ(TestFixture::at(tree, 1), std::vector<void*>{handle(3)});
}

TYPED_TEST(BoxTreeTest, CopiesOwnTheirNodes) {
  using Tree = typename TestFixture::Tree;
  auto original = std::make_unique<Tree>();
  for (int i = 0; i < 40; ++i) original->add(TestFixture::slot(i), handle(i + 1));
  original->erase(handle(7));  // a marked node travels with the copy

  auto copy = std::make_unique<Tree>(*original);
  Tree assigned;
  assigned.add(TestFixture::slot(99), handle(99));
  assigned = *original;
  Tree& self = assigned;
  assigned = self;

  for (const Tree* t : {copy.get(), &assigned}) {
    EXPECT_EQ(t->getCount(), 40);
    for (int i = 0; i < 39; ++i) {
      EXPECT_NE(t->getNodeOfIndex(i), original->getNodeOfIndex(i));
      EXPECT_EQ(t->getNodeOfIndex(i)->data, original->getNodeOfIndex(i)->data);
      EXPECT_EQ(t->getNodeOfIndex(i)->box, original->getNodeOfIndex(i)->box);
    }
  }
  EXPECT_FALSE(assigned.dataIsExist(handle(99)));

  original.reset();
  copy->erase(handle(1));
  for (const Tree* t : {copy.get(), &assigned}) {
    for (int i = 1; i < 40; ++i)
      EXPECT_EQ(TestFixture::at(*t, i), i == 6 ? std::vector<void*>{} : std::vector<void*>{handle(i + 1)});
  }
  EXPECT_EQ(TestFixture::at(*copy, 0), std::vector<void*>{});
  EXPECT_EQ(TestFixture::at(assigned, 0), std::vector<void*>{handle(1)});

  // Destroying the copy leaves the other intact.
  copy.reset();
  EXPECT_EQ(assigned.find(handle(40)).size(), 1u);
  assigned.balanceReBuild();
  EXPECT_EQ(assigned.getCount(), 39);
}

}  // namespace
