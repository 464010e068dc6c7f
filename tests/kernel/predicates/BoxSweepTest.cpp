#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "kora/predicates/BoxSweep.h"

using namespace kora;

namespace {

std::vector<CBox2d> RandomBoxes(std::mt19937& rng, int count) {
  std::uniform_real_distribution<double> at(0, 100), size(0, 15);
  std::vector<CBox2d> boxes;
  for (int i = 0; i < count; ++i) {
    const double x = at(rng), y = at(rng);
    boxes.emplace_back(x, y, x + size(rng), y + size(rng));
  }
  boxes.emplace_back();  // empty: meets nothing
  boxes.emplace_back(5, 5, 5, 5);  // a point box touching others
  return boxes;
}

TEST(BoxSweep, PairsOfTwoSetsAreExactlyTheOverlappingOnes) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    const std::vector<CBox2d> a = RandomBoxes(rng, 60), b = RandomBoxes(rng, 25);
    std::set<std::pair<int, int>> want, got;
    for (int i = 0; i < static_cast<int>(a.size()); ++i)
      for (int j = 0; j < static_cast<int>(b.size()); ++j)
        if (a[i].Intersects(b[j])) want.emplace(i, j);
    int visits = 0;
    SweepOverlappingBoxPairs(a, b, [&](int i, int j) {
      got.emplace(i, j);
      ++visits;
    });
    EXPECT_EQ(got, want) << round;
    EXPECT_EQ(visits, static_cast<int>(want.size())) << "each pair once";
  }
}

}  // namespace
