#pragma once
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "kora/values/Box2.h"

namespace kora {

// Calls visit(i, j) once for every pair of boxes that overlap (touching
// counts), found by sorting on the lower x and sweeping: the work grows with
// the number of boxes whose x-ranges overlap, not with all pairs. Invalid
// boxes take part in no pair. i and j are indices into boxes, in no
// particular order. A visit that returns bool ends the sweep by returning
// false (a search that has found what it looked for).
template <class Visit>
void SweepOverlappingBoxes(const std::vector<CBox2d>& boxes, Visit&& visit) {
  constexpr bool canStop = std::is_same_v<decltype(visit(0, 0)), bool>;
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
      if (boxes[j].min.y <= b.max.y && b.min.y <= boxes[j].max.y) {
        if constexpr (canStop) {
          if (!visit(j, i)) return;
        } else {
          visit(j, i);
        }
      }
    }
    active.resize(kept);
    active.push_back(i);
  }
}

// Calls visit(i, j) once for every box a[i] that overlaps a box b[j]
// (touching counts): the same sweep over both sets at once, so that boxes of
// one set that overlap each other cost nothing.
template <class Visit>
void SweepOverlappingBoxPairs(const std::vector<CBox2d>& a, const std::vector<CBox2d>& b, Visit&& visit) {
  // (lower x, index); indices of b are stored as −1 − j.
  std::vector<std::pair<double, int>> order;
  order.reserve(a.size() + b.size());
  for (int i = 0; i < static_cast<int>(a.size()); ++i)
    if (a[i].IsValid()) order.emplace_back(a[i].min.x, i);
  for (int j = 0; j < static_cast<int>(b.size()); ++j)
    if (b[j].IsValid()) order.emplace_back(b[j].min.x, -1 - j);
  std::sort(order.begin(), order.end());
  std::vector<int> activeA, activeB;
  const auto meet = [](std::vector<int>& active, const std::vector<CBox2d>& boxes, const CBox2d& box,
                       auto&& onMeet) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < active.size(); ++k) {
      const int j = active[k];
      if (boxes[j].max.x < box.min.x) continue;
      active[kept++] = j;
      if (boxes[j].min.y <= box.max.y && box.min.y <= boxes[j].max.y) onMeet(j);
    }
    active.resize(kept);
  };
  for (const auto& entry : order) {
    if (entry.second >= 0) {
      const int i = entry.second;
      meet(activeB, b, a[i], [&](int j) { visit(i, j); });
      activeA.push_back(i);
    } else {
      const int j = -1 - entry.second;
      meet(activeA, a, b[j], [&](int i) { visit(i, j); });
      activeB.push_back(j);
    }
  }
}

}  // namespace kora
