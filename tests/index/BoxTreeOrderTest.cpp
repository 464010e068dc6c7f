// The order of the answers: each node before the nodes below it, in 2D
// children in the order of the search's rules (a subtree reported whole
// comes out children 3, 2, 1, 0), in 3D child 0 first. The packed search
// must give the walk of the nodes' answer element for element.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <type_traits>

#include "index/BoxTreeSupport.h"

using namespace boxtree_test;
using kora::CBox2d;
using kora::CBox3d;

namespace {

// The trees with their walk of the nodes in reach.
struct Walked2d : GBoxTree2d {
  std::vector<void*> walked(CBox2d query) const {
    std::vector<void*> result;
    query.Inflate(m_margin);
    walk(query, true, result);
    return result;
  }
};

struct Walked3d : GBoxTree3d {
  std::vector<void*> walked(const CBox3d& query, bool touching) const {
    std::vector<void*> result;
    walk(query, touching, result);
    return result;
  }
};

// A root, its child 0 (an end level whose end condition the query meets, so
// its child 0 has that condition settled), below it a start-level node whose
// start condition the query meets: its child 2 is reported whole, children
// 3, 2, 1, 0.
TEST(BoxTreeOrder, TwoDimensionsFollowTheRules) {
  const CBox2d boxes[] = {
      {0, 0, 1, 1},          // root
      {2, 2, 5, 5},          // child 0 of the root
      {3, 3, 6, 6},          // child 0 of that: the end corner beyond (5, 5)
      {2.5, 2.5, 7, 7},      // child 2 of that: the start corner before (3, 3)
      {2.6, 2.6, 8, 8},      // below it, by end corners against (7, 7): child 0
      {2.6, 2.6, 6.5, 8},    // child 1
      {2.7, 2.7, 6, 6},      // child 2
      {2.8, 2.8, 8, 6},      // child 3
  };
  Walked2d tree;
  for (int i = 0; i < 8; ++i) tree.add(boxes[i], handle(i + 1));
  const std::vector<void*> expected{handle(1), handle(2), handle(3), handle(4),
                                    handle(8), handle(7), handle(6), handle(5)};
  EXPECT_EQ(tree.getIntersectantData({-50, -50, 50, 50}), expected);
  EXPECT_EQ(tree.walked({-50, -50, 50, 50}), expected);
}

TEST(BoxTreeOrder, ThreeDimensionsGoChildZeroFirst) {
  Walked3d tree;
  tree.add({0, 0, 0, 1, 1, 1}, handle(1));
  tree.add({2, 2, 2, 3, 3, 3}, handle(2));        // child 0
  tree.add({-2, 2, 2, -1, 3, 3}, handle(3));      // child 1
  tree.add({-2, -2, -2, -1, -1, -1}, handle(4));  // child 6
  tree.add({2, 2, 2.5, 4, 4, 4}, handle(5));      // below child 0
  const std::vector<void*> expected{handle(1), handle(2), handle(5), handle(3), handle(4)};
  for (bool touching : {true, false}) {
    EXPECT_EQ(tree.getIntersectantData({-50, -50, -50, 50, 50, 50}, touching), expected);
    EXPECT_EQ(tree.walked({-50, -50, -50, 50, 50, 50}, touching), expected);
  }
}

// Random trees on a coarse grid (shared corners, repeated boxes and
// handles), queries from small to larger than the tree. At each stage the
// search tree's answer and the tree's plain walk must be those of a copy's
// plain walk: built by add; with the search tree made, then more boxes
// removed; with a few boxes added and removed since (a stale search tree);
// after balanceReBuild; and with a few boxes added again.
template <class Tree, class Box, class MakeBox, class Ask, class Walk>
void expectWalkOrder(MakeBox makeBox, Ask ask, Walk walked) {
  std::mt19937 random(3);
  Tree tree;
  const auto addSome = [&](int n) {
    for (int i = 0; i < n; ++i) tree.add(makeBox(random, 1), handle(1 + random() % 3000));
  };
  const auto eraseSome = [&](int n) {
    for (int i = 0; i < n; ++i) tree.erase(handle(1 + random() % 3000));
  };
  std::vector<Box> queries;
  for (int scale : {1, 4, 16, 64}) {
    for (int i = 0; i < 40; ++i) queries.push_back(makeBox(random, scale));
  }
  // Mixed sizes from the start: a stale search tree is remade after a few
  // dozen queries.
  std::shuffle(queries.begin(), queries.end(), random);
  addSome(4000);
  eraseSome(600);
  for (int stage = 0; stage < 5; ++stage) {
    const Tree plain(tree);
    int mismatches = 0;
    for (const Box& q : queries) {
      const auto expected = walked(plain, q);
      if (ask(tree, q) != expected || walked(tree, q) != expected) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << "stage " << stage;
    if (stage == 0) eraseSome(100);
    if (stage == 1 || stage == 3) addSome(20);
    if (stage == 1) eraseSome(20);
    if (stage == 2) tree.balanceReBuild();
  }
}

// An editor's pattern on a made search tree: every turn adds a box (now and
// then removes one) and asks a query, so that queries find the search tree
// stale, with the added boxes below nodes it holds, inside subtrees reported
// whole and below one another. Each answer must be the plain walk's.
template <class Tree, class MakeBox, class Ask, class Walk>
void expectTurnsMatchTheWalk(MakeBox makeBox, Ask ask, Walk walked) {
  std::mt19937 random(11);
  Tree tree;
  for (int i = 0; i < 3000; ++i) tree.add(makeBox(random, 1), handle(1 + random() % 3000));
  ask(tree, makeBox(random, 1));
  int mismatches = 0;
  for (int turn = 0; turn < 300; ++turn) {
    tree.add(makeBox(random, 1 + turn % 3), handle(1 + random() % 3000));
    if (turn % 10 == 0) tree.erase(handle(1 + random() % 3000));
    const auto q = makeBox(random, turn % 4 == 0 ? 64 : 1 + turn % 16);
    if (ask(tree, q) != walked(tree, q)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

const auto makeBox2d = [](std::mt19937& r, int scale) {
  const double x = r() % 200 * 0.5, y = r() % 200 * 0.5;
  return CBox2d(x, y, x + r() % (4 * scale) * 0.5, y + r() % (4 * scale) * 0.5);
};

const auto makeBox3d = [](std::mt19937& r, int scale) {
  CBox3d b;
  for (int k = 0; k < 3; ++k) {
    b.min[k] = r() % 60 * 0.5 + (r() % 3 == 0 ? 0.5e-6 : 0);
    b.max[k] = b.min[k] + r() % (2 * scale) * 0.5;
  }
  return b;
};

TEST(BoxTreeOrder, TwoDimensionsMatchTheWalk) {
  const auto ask = [](const Walked2d& t, const CBox2d& q) { return t.getIntersectantData(q); };
  const auto walked = [](const Walked2d& t, const CBox2d& q) { return t.walked(q); };
  expectWalkOrder<Walked2d, CBox2d>(makeBox2d, ask, walked);
  expectTurnsMatchTheWalk<Walked2d>(makeBox2d, ask, walked);
}

TEST(BoxTreeOrder, ThreeDimensionsMatchTheWalk) {
  for (bool touching : {true, false}) {
    const auto ask = [&](const Walked3d& t, const CBox3d& q) { return t.getIntersectantData(q, touching); };
    const auto walked = [&](const Walked3d& t, const CBox3d& q) { return t.walked(q, touching); };
    expectWalkOrder<Walked3d, CBox3d>(makeBox3d, ask, walked);
    expectTurnsMatchTheWalk<Walked3d>(makeBox3d, ask, walked);
  }
}

// Added to a made search tree: a run of boxes along a diagonal (each below
// the one before, deeper than the order of added boxes below one node keeps
// track of), copies of one box, boxes far outside the tree's bounds and one
// over all of them, with queries between the additions.
template <class Tree, class Box, class MakeBox, class Ask, class Walk>
void expectAddedRunsMatchTheWalk(MakeBox makeBox, Ask ask, Walk walked) {
  std::mt19937 random(17);
  Tree tree;
  for (int i = 0; i < 600; ++i) tree.add(makeBox(random, 1), handle(1 + i));
  ask(tree, makeBox(random, 1));
  const auto cube = [](double lo, double hi) {
    Box b;
    for (int k = 0; k < (std::is_same<Box, CBox2d>::value ? 2 : 3); ++k) {
      b.min[k] = lo;
      b.max[k] = hi;
    }
    return b;
  };
  int mismatches = 0;
  for (int turn = 0; turn < 70; ++turn) {
    const double d = 40 + turn * 0.25;
    tree.add(cube(d, d + 3), handle(1000 + turn));
    if (turn % 5 == 0) tree.add(cube(10, 12), handle(2000 + turn));
    if (turn % 7 == 0) tree.add(cube(1e6 + turn, 1e6 + turn + 1), handle(3000 + turn));
    if (turn == 30) tree.add(cube(-2e6, 2e6), handle(4000));
    if (turn % 9 == 0) tree.erase(handle(1000 + turn / 2));
    for (const Box& q : {cube(d - 2, d + 1), cube(9, 11), cube(0, 1e7), makeBox(random, 4)})
      if (ask(tree, q) != walked(tree, q)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(BoxTreeOrder, AddedRunsMatchTheWalk) {
  expectAddedRunsMatchTheWalk<Walked2d, CBox2d>(
      makeBox2d, [](const Walked2d& t, const CBox2d& q) { return t.getIntersectantData(q); },
      [](const Walked2d& t, const CBox2d& q) { return t.walked(q); });
  for (bool touching : {true, false})
    expectAddedRunsMatchTheWalk<Walked3d, CBox3d>(
        makeBox3d, [&](const Walked3d& t, const CBox3d& q) { return t.getIntersectantData(q, touching); },
        [&](const Walked3d& t, const CBox3d& q) { return t.walked(q, touching); });
}

}  // namespace

namespace {

// Coordinates beyond the float range, at its edge and infinite: the floats
// clamp and leave the decision to the exact boxes. The last boxes come after
// the search trees were made, so that queries find them stale.
TEST(BoxTreeOrder, HugeCoordinatesMatchTheWalk) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {-inf, -1e300, -3.5e38, -1, 0, 0.5, 1, 3.4e38, 3.5e38, 1e300, inf};
  std::mt19937 random(5);
  const auto pick = [&] { return values[random() % std::size(values)]; };
  Walked2d tree2;
  Walked3d tree3;
  std::vector<CBox2d> queries2;
  std::vector<CBox3d> queries3;
  for (int i = 0; i < 440; ++i) {
    if (i == 400) {
      tree2.getIntersectantData(queries2.front());
      tree3.getIntersectantData(queries3.front(), true);
    }
    CBox2d b2;
    CBox3d b3;
    for (int k = 0; k < 3; ++k) {
      double a = pick(), b = pick();
      if (b < a) std::swap(a, b);
      if (k < 2) {
        b2.min[k] = a;
        b2.max[k] = b;
      }
      b3.min[k] = a;
      b3.max[k] = b;
    }
    tree2.add(b2, handle(i + 1));
    tree3.add(b3, handle(i + 1));
    queries2.push_back(b2);
    queries3.push_back(b3);
  }
  const Walked2d plain2(tree2);
  const Walked3d plain3(tree3);
  int mismatches = 0;
  for (const CBox2d& q : queries2)
    if (tree2.getIntersectantData(q) != plain2.walked(q)) ++mismatches;
  for (const CBox3d& q : queries3)
    for (bool touching : {true, false})
      if (tree3.getIntersectantData(q, touching) != plain3.walked(q, touching)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
