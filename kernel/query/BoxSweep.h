#pragma once
#include <algorithm>
#include <numeric>
#include <vector>

#include "values/Box2.h"

namespace kora {

// Calls visit(i, j) once for every pair of boxes that overlap (touching
// counts), found by sorting on the lower x and sweeping: the work grows with
// the number of boxes whose x-ranges overlap, not with all pairs. Invalid
// boxes take part in no pair. i and j are indices into boxes, in no
// particular order.
template <class Visit>
void SweepOverlappingBoxes(const std::vector<CBox2d>& boxes, Visit&& visit) {
  std::vector<int> order;
  order.reserve(boxes.size());
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    if (boxes[i].IsValid()) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a].min.x < boxes[b].min.x; });
  std::vector<int> active;
  for (int i : order) {
    const CBox2d& b = boxes[i];
    active.erase(std::remove_if(active.begin(), active.end(), [&](int j) { return boxes[j].max.x < b.min.x; }),
                 active.end());
    for (int j : active)
      if (boxes[j].min.y <= b.max.y && b.min.y <= boxes[j].max.y) visit(j, i);
    active.push_back(i);
  }
}

}  // namespace kora
