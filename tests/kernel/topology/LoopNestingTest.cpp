#include "kora/topology/detail/LoopNesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/topology/Winding.h"
#include "kernel/topology/TopologyFixtures.h"

using namespace kora;
using namespace kora::testing;

namespace {

// Loops nested in a box of the integer grid: a rectangle or a C open to the
// right, and inside it (left of the C's notch) up to three more, side by
// side, each sharing sides with its neighbours and its parent or not, in
// either sense; or a diamond touching the box's sides at points. Rays from
// the middles of the lines run through vertices and along sides.
void Nest(std::mt19937& rng, int x0, int y0, int x1, int y1, int depth, std::vector<CRefPtr<CLoop>>& loops) {
  std::uniform_int_distribution<int> coin(0, 1), three(0, 3);
  if (three(rng) == 0) {
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    loops.emplace_back(PolylineLoop({{mx, 1.0 * y0}, {1.0 * x1, my}, {mx, 1.0 * y1}, {1.0 * x0, my}}));
    if (coin(rng)) loops.back()->Reverse();
    return;
  }
  const bool c = x1 - x0 >= 6 && y1 - y0 >= 6 && coin(rng);
  const int notch = x1 - 2;
  const CVec2d a(x0, y0), b(x1, y1), na(notch, y0 + (y1 - y0) / 3), nb(notch, y1 - (y1 - y0) / 3);
  CLoop* loop = c ? PolylineLoop({a, {b.x, a.y}, {b.x, na.y}, na, nb, {b.x, nb.y}, b, {a.x, b.y}})
                  : Rectangle(a.x, a.y, b.x, b.y);
  if (coin(rng)) loop->Reverse();
  loops.emplace_back(loop);
  if (depth == 0) return;
  // Children share the parent's corner points when the gap is 0.
  const int gap = coin(rng), right = (c ? notch : x1) - gap, top = y1 - gap, bottom = y0 + gap;
  int left = x0 + gap;
  for (int k = three(rng); k > 0 && right - left >= 2 && top - bottom >= 2; --k) {
    const int w = std::max(2, (right - left) / 2);
    Nest(rng, left, bottom, std::min(left + w, right), top, depth - 1, loops);
    left += w + coin(rng);
  }
}

// A curve of x whose middle is off y decides: the plain answer.
bool Encloses(const CLoop& y, const CLoop& x) {
  for (int i = 0; i < x.CoedgeCount(); ++i) {
    const CCurve2d* c = x.GetCurve(i);
    const CWinding w = WindingNumber(y, c->GetPoint(c->Range().Middle()));
    if (!w.onBoundary) return w.number != 0;
  }
  return false;
}

}  // namespace

TEST(LoopNesting, EnclosingLoopsAgreeWithWindingNumbersOfEveryPair) {
  std::mt19937 rng(17);
  int enclosed = 0, free = 0;
  for (int round = 0; round < 150; ++round) {
    std::vector<CRefPtr<CLoop>> owned;
    for (int x = 0; x < 3; ++x) Nest(rng, 40 * x, 0, 40 * x + 37 + round % 3, 40, 4, owned);
    // Arcs leave the rays to the winding numbers.
    if (round % 4 == 0) owned.emplace_back(Circle({60, 20}, 100));
    std::shuffle(owned.begin(), owned.end(), rng);
    std::vector<const CLoop*> loops(owned.begin(), owned.end());
    std::vector<int> enclosing;
    EnclosingLoops(loops, enclosing);
    for (size_t i = 0; i < loops.size(); ++i) {
      int expected = kNoEnclosingLoop;
      for (size_t j = 0; j < loops.size(); ++j)
        if (j != i && Encloses(*loops[j], *loops[i]) &&
            (expected < 0 || std::fabs(loops[j]->Area()) < std::fabs(loops[expected]->Area())))
          expected = static_cast<int>(j);
      EXPECT_EQ(enclosing[i], expected) << "round " << round << ", loop " << i;
      (expected < 0 ? free : enclosed) += 1;
    }
  }
  EXPECT_GT(enclosed, 1000);
  EXPECT_GT(free, 100);
}

TEST(LoopNesting, ALoopLyingOnAnotherIsMarkedAndNotEnclosedByIt) {
  std::vector<CRefPtr<CLoop>> owned{CRefPtr<CLoop>(Rectangle(0, 0, 10, 10)), CRefPtr<CLoop>(Rectangle(2, 2, 4, 4)),
                                    CRefPtr<CLoop>(Rectangle(2, 2, 4, 4, false)), CRefPtr<CLoop>(Circle({7, 7}, 1)),
                                    CRefPtr<CLoop>(Circle({7, 7}, 1, false))};
  std::vector<const CLoop*> loops(owned.begin(), owned.end());
  std::vector<int> enclosing;
  std::vector<char> onAnother;
  EnclosingLoops(loops, enclosing, &onAnother);
  EXPECT_EQ(enclosing, (std::vector<int>{kNoEnclosingLoop, 0, 0, 0, 0}));
  EXPECT_EQ(onAnother, (std::vector<char>{0, 1, 1, 1, 1}));
}
