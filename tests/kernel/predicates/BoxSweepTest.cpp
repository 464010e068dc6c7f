/*
 * Compares two box sweeps with brute-force loops over CBox2d::Intersects, which defines the
 * expected pairs. RandomBoxes supplies much of the input, and the generators have fixed seeds so
 * that a failing round can be repeated. The visitors gather index pairs in a set and count their
 * calls separately, since a set alone would hide a pair reported twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "kora/predicates/BoxSweep.h"

using namespace kora;

namespace {

// The result holds count + 2 boxes, with the two special ones last.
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

// Pairs of one set, by brute force.
std::set<std::pair<int, int>> OverlappingPairs(const std::vector<CBox2d>& boxes) {
  std::set<std::pair<int, int>> pairs;
  // Starting j at i + 1 leaves out a box paired with itself and puts the smaller index first, the
  // form the sweep's pairs are brought to below.
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j)
      if (boxes[i].Intersects(boxes[j])) pairs.emplace(i, j);
  return pairs;
}

TEST(BoxSweep, BandsFindExactlyTheOverlappingPairsOnce) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> at(0, 100);
  // Random boxes with long ones across every band, flat ones, boxes out to
  // infinity, one row of boxes of one height (a single band) and boxes on a
  // band's boundary.
  std::vector<std::vector<CBox2d>> sets;
  for (int round = 0; round < 10; ++round) {
    std::vector<CBox2d> boxes = RandomBoxes(rng, 200);
    boxes.emplace_back(at(rng), -10, at(rng) + 1, 120);
    boxes.emplace_back(0, at(rng), 100, 0);
    // Copying min.y gives the box zero height while it still spans x from 0 to 100.
    boxes.back().max.y = boxes.back().min.y;
    sets.push_back(boxes);
  }
  std::vector<CBox2d> row;
  // Box i ends at i + 1.5, past the start of box i + 1 but short of box i + 2, so the 50 boxes
  // make 49 pairs.
  for (int i = 0; i < 50; ++i) row.emplace_back(i, 0, i + 1.5, 1);
  sets.push_back(row);
  std::vector<CBox2d> far = RandomBoxes(rng, 50);
  far.emplace_back(0, -HUGE_VAL, 1, 0);
  far.emplace_back(0, 1e308, 50, HUGE_VAL);
  sets.push_back(far);
  std::vector<CBox2d> grid;
  // Neighbouring cells share just an edge or a corner, so the early-stop check on this grid needs
  // touching boxes to count as overlapping.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) grid.emplace_back(i, j, i + 1, j + 1);
  sets.push_back(grid);
  for (size_t k = 0; k < sets.size(); ++k) {
    const std::vector<CBox2d>& boxes = sets[k];
    std::set<std::pair<int, int>> got;
    int visits = 0;
    SweepOverlappingBoxesInBands(boxes, [&](int i, int j) {
      // The sweep may report a pair in either order. Sorting the indices makes (i, j) and (j, i)
      // one entry, so a pair reported both ways shows up as a surplus visit.
      got.emplace(std::min(i, j), std::max(i, j));
      ++visits;
    });
    EXPECT_EQ(got, OverlappingPairs(boxes)) << k;
    EXPECT_EQ(visits, static_cast<int>(got.size())) << "each pair once, " << k;
  }
  // A visit that returns false ends the search.
  int visits = 0;
  SweepOverlappingBoxesInBands(grid, [&](int, int) { return ++visits < 3; });
  EXPECT_EQ(visits, 3);
  SweepOverlappingBoxesInBands(std::vector<CBox2d>{CBox2d()}, [](int, int) { ADD_FAILURE(); });
}

}  // namespace
