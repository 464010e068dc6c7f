// On a few thousand random boxes the trees answer exactly what a scan of
// every live box answers, through erasures, automatic rebuilds, balanced
// rebuilds and copies. Coordinates lie on a coarse grid, so that boxes share
// corners and faces with the queries and with each other; in 3D some are
// moved by less than or about the tolerance, to probe the tolerant rules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "index/BoxTreeSupport.h"

using namespace boxtree_test;
using kora::CBox2d;
using kora::CBox3d;

namespace {

// The scan's own tolerance: a single jitter() offset of 0.4e-6 or 0.9e-6 stays within it, 1.5e-6
// does not.
constexpr double kTol = 1e-6;

// One add that is still live. Handles and even whole entries may repeat, and each entry counts
// once in the expected answer.
struct Entry2 {
  CBox2d box;
  void* data;
};
struct Entry3 {
  CBox3d box;
  void* data;
};

// Quarter steps are exact in binary, so boxes land exactly on the enlarged border: for a query
// from 1 to 2 on x, a stored maximum of 0 still meets it, but a stored minimum of 3 does not.
bool scanMeets(const CBox2d& stored, const CBox2d& query) {
  const CBox2d q(query.min.x - 1, query.min.y - 1, query.max.x + 1, query.max.y + 1);
  return stored.min.x < q.max.x && stored.min.y < q.max.y && stored.max.x >= q.min.x && stored.max.y >= q.min.y;
}

// Boxes touch when, on some axis, a face of one lies within the tolerance of the opposite face of
// the other, and on both other axes they overlap or nearly do. With x spans [0, 1] and [1, 2] the
// gap is 0, so equal y and z spans make them touch.
bool scanTouches(const CBox3d& a, const CBox3d& b) {
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(a.min[k] - b.max[k]) > kTol && std::fabs(a.max[k] - b.min[k]) > kTol) continue;
    bool others = true;
    for (int j = 0; j < 3; ++j)
      if (j != k) others = others && a.min[j] - kTol < b.max[j] && b.min[j] - kTol < a.max[j];
    if (others) return true;
  }
  return false;
}

// A gap of 0.5e-6 passes the loop, as -0.5e-6 is not below -1e-6; without the flag scanTouches
// then drops the box.
bool scanMeets(const CBox3d& stored, const CBox3d& query, bool touching) {
  for (int k = 0; k < 3; ++k)
    if (query.max[k] - stored.min[k] < -kTol || query.min[k] - stored.max[k] > kTol) return false;
  return touching || !scanTouches(query, stored);
}

class Random {
 public:
  explicit Random(unsigned seed) : m_engine(seed) {}
  int below(int n) { return static_cast<int>(m_engine() % static_cast<unsigned>(n)); }
  // Both ends are included: grid(8, 0.25) gives 0 to 2 in quarter steps.
  double grid(int cells, double step) { return below(cells + 1) * step; }
  double jitter() {
    static const double offsets[] = {0, 0, 0, 0.4e-6, -0.4e-6, 0.9e-6, -0.9e-6, 1.5e-6, -1.5e-6};
    return offsets[below(9)];
  }

 private:
  std::mt19937 m_engine;
};

CBox2d randomBox2(Random& r) {
  const double x = r.grid(160, 0.25), y = r.grid(160, 0.25);
  return CBox2d(x, y, x + r.grid(8, 0.25), y + r.grid(8, 0.25));
}

CBox3d randomBox3(Random& r) {
  CBox3d b;
  for (int k = 0; k < 3; ++k) {
    b.min[k] = r.grid(80, 0.125) + r.jitter();
    b.max[k] = b.min[k] + r.grid(6, 0.125) + r.jitter();
    // A zero extent with a negative offset would put the maximum below the minimum; such a box
    // becomes flat on that axis.
    if (b.max[k] < b.min[k]) b.max[k] = b.min[k];
  }
  return b;
}

// Removes a quarter of the entries, half by handle and half by (box, handle).
template <class Tree, class Entry>
void eraseSome(Tree& tree, std::vector<Entry>& live, Random& r) {
  // The number of rounds is fixed at the start, but erasing by handle can drop several entries in
  // one round, so the list may run out first.
  for (std::size_t n = live.size() / 4; n > 0 && !live.empty(); --n) {
    // A copy, because the erasure below shifts the elements while the lambdas still compare with
    // it.
    const Entry victim = live[r.below(static_cast<int>(live.size()))];
    if (n % 2) {
      tree.erase(victim.data);
      live.erase(std::remove_if(live.begin(), live.end(), [&](const Entry& e) { return e.data == victim.data; }),
                 live.end());
    } else {
      tree.erase(victim.box, victim.data);
      // Just one of several equal entries goes, matching one erase by box and handle.
      live.erase(std::find_if(live.begin(), live.end(),
                              [&](const Entry& e) { return e.data == victim.data && e.box == victim.box; }));
    }
  }
}

void expectScan2(const GBoxTree2d& tree, const std::vector<Entry2>& live, const std::vector<CBox2d>& queries,
                 const char* stage) {
  int mismatches = 0;
  for (const CBox2d& q : queries) {
    std::vector<void*> expected;
    for (const Entry2& e : live)
      if (scanMeets(e.box, q)) expected.push_back(e.data);
    // Sorting ignores the order of the answer but keeps repeats, so a handle reported once too
    // often is a mismatch.
    if (sorted(tree.getIntersectantData(q)) != sorted(expected)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0) << stage;
}

void expectScan3(const GBoxTree3d& tree, const std::vector<Entry3>& live, const std::vector<CBox3d>& queries,
                 const char* stage) {
  int mismatches = 0;
  for (const CBox3d& q : queries) {
    for (bool touching : {true, false}) {
      std::vector<void*> expected;
      for (const Entry3& e : live)
        if (scanMeets(e.box, q, touching)) expected.push_back(e.data);
      if (sorted(tree.getIntersectantData(q, touching)) != sorted(expected)) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0) << stage;
}

// Applies every change to the tree and to live alike, so that check can compare the two after each
// stage.
template <class Tree, class Entry, class Make, class Check>
void runStages(Random& r, Make make, Check check) {
  Tree tree;
  std::vector<Entry> live;
  const auto addMany = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Handles repeat now and then; some boxes are added twice.
      const Entry e{make(r), handle(1 + r.below(2500))};
      tree.add(e.box, e.data);
      live.push_back(e);
      if (r.below(50) == 0) {
        tree.add(e.box, e.data);
        live.push_back(e);
      }
    }
  };
  addMany(3000);
  check(tree, live, "built by add");
  eraseSome(tree, live, r);
  eraseSome(tree, live, r);  // passes the rebuild threshold
  check(tree, live, "after erasures and rebuilds");
  tree.balanceReBuild();
  check(tree, live, "after balanceReBuild");
  tree.setSorted(false);
  addMany(1000);
  tree.setSorted(true);
  eraseSome(tree, live, r);
  check(tree, live, "after more adds and erasures");
  // Clearing the original leaves live describing the copy, which must answer from its own nodes.
  const Tree copy(tree);
  tree.clear();
  check(copy, live, "in a copy of a cleared tree");
}

TEST(BoxTreeProperty, TwoDimensionsAgreeWithAScan) {
  Random r(11);
  std::vector<CBox2d> queries;
  for (int i = 0; i < 300; ++i) queries.push_back(randomBox2(r));
  // Stored boxes lie between 0 and 42, so this query must return every live entry.
  queries.push_back(CBox2d(-100, -100, 100, 100));
  runStages<GBoxTree2d, Entry2>(r, randomBox2, [&](const GBoxTree2d& t, const std::vector<Entry2>& live, const char* s) {
    expectScan2(t, live, queries, s);
  });
}

TEST(BoxTreeProperty, ThreeDimensionsAgreeWithAScan) {
  // One generator makes the queries first and then the boxes, so changing the number of queries
  // also changes the trees tested.
  Random r(12);
  std::vector<CBox3d> queries;
  for (int i = 0; i < 300; ++i) queries.push_back(randomBox3(r));
  queries.push_back(CBox3d(-100, -100, -100, 100, 100, 100));
  runStages<GBoxTree3d, Entry3>(r, randomBox3, [&](const GBoxTree3d& t, const std::vector<Entry3>& live, const char* s) {
    expectScan3(t, live, queries, s);
  });
}

}  // namespace
