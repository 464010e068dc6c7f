#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "kora/values/Box2.h"

namespace kora {

// Calls visit(i, j) once for every pair of boxes that overlap (touching
// counts), found by sorting on the lower x and sweeping: the work grows with
// the number of boxes whose x-ranges overlap, not with all pairs. Invalid
// boxes take part in no pair. i and j are indices into boxes, in no
// particular order.
template <class Visit>
void SweepOverlappingBoxes(const std::vector<CBox2d>& boxes, Visit&& visit) {
  // Sorting (lower x, index) pairs keeps the comparisons in the cache.
  std::vector<std::pair<double, int>> order;
  order.reserve(boxes.size());
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    if (boxes[i].IsValid()) order.emplace_back(boxes[i].min.x, i);
  std::sort(order.begin(), order.end());
  std::vector<int> active;
  for (const auto& entry : order) {
    const int i = entry.second;
    const CBox2d& b = boxes[i];
    // One pass drops the boxes left behind and visits the others.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < active.size(); ++k) {
      const int j = active[k];
      if (boxes[j].max.x < b.min.x) continue;
      active[kept++] = j;
      if (boxes[j].min.y <= b.max.y && b.min.y <= boxes[j].max.y) visit(j, i);
    }
    active.resize(kept);
    active.push_back(i);
  }
}

}  // namespace kora
