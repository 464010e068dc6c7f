#pragma once
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "kora/values/Box2.h"

namespace kora {

namespace detail {

// The boxes a sweep along x has passed and whose x-ranges may still reach the
// next one, in the order they were added; each keeps the figures the sweep
// reads beside its index, so that a pass reads one array in order.
class CActiveBoxes {
 public:
  void Add(const CBox2d& box, int index) { m_boxes.push_back({box.max.x, box.min.y, box.max.y, index}); }
  // Drops the boxes left behind by box (their x-ranges end before its own
  // starts) and calls meet(index) for the others whose y-ranges meet its
  // own, in the order they were added; a meet that returns false ends the
  // pass at once (then false).
  template <class Meet>
  bool Pass(const CBox2d& box, Meet&& meet) {
    std::size_t kept = 0;
    const std::size_t count = m_boxes.size();
    for (std::size_t k = 0; k < count; ++k) {
      const Entry& e = m_boxes[k];
      if (e.maxX < box.min.x) continue;
      // The rest stays as it is, dropped or not: nothing follows.
      if (e.minY <= box.max.y && box.min.y <= e.maxY && !meet(e.index)) return false;
      // Boxes are dropped seldom: most passes move none.
      if (kept != k) m_boxes[kept] = e;
      ++kept;
    }
    m_boxes.resize(kept);
    return true;
  }

 private:
  struct Entry {
    double maxX, minY, maxY;
    int index;
  };
  std::vector<Entry> m_boxes;
};

// Visits a pair; false when a visit that returns bool asks to stop.
template <class Visit>
bool VisitGoesOn(Visit& visit, int i, int j) {
  if constexpr (std::is_same_v<decltype(visit(i, j)), bool>) {
    return visit(i, j);
  } else {
    visit(i, j);
    return true;
  }
}

}  // namespace detail

// Calls visit(i, j) once for every pair of boxes that overlap (touching
// counts), found by sorting on the lower x and sweeping: the work grows with
// the number of boxes whose x-ranges overlap, not with all pairs. Invalid
// boxes take part in no pair. i and j are indices into boxes, in no
// particular order. A visit that returns bool ends the sweep by returning
// false (a search that has found what it looked for).
template <class Visit>
void SweepOverlappingBoxes(const std::vector<CBox2d>& boxes, Visit&& visit) {
  // Sorting (lower x, index) pairs keeps the comparisons in the cache.
  std::vector<std::pair<double, int>> order;
  order.reserve(boxes.size());
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    if (boxes[i].IsValid()) order.emplace_back(boxes[i].min.x, i);
  std::sort(order.begin(), order.end());
  detail::CActiveBoxes active;
  for (const auto& entry : order) {
    const int i = entry.second;
    const bool go = active.Pass(boxes[i], [&](int j) { return detail::VisitGoesOn(visit, j, i); });
    if (!go) return;
    active.Add(boxes[i], i);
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
  detail::CActiveBoxes activeA, activeB;
  for (const auto& entry : order) {
    if (entry.second >= 0) {
      const int i = entry.second;
      activeB.Pass(a[i], [&](int j) {
        visit(i, j);
        return true;
      });
      activeA.Add(a[i], i);
    } else {
      const int j = -1 - entry.second;
      activeA.Pass(b[j], [&](int i) {
        visit(i, j);
        return true;
      });
      activeB.Add(b[j], j);
    }
  }
}

// The pairs of SweepOverlappingBoxes, found by one sweep along x per band
// of y: a box passes only the bands its y-range meets, so that boxes far
// apart in y but overlapping in x (a grid of holes, the columns of a
// region) meet no more. Bands are about two of the boxes' median heights
// high, and at most about the square root of the boxes many; each pair is
// visited once, in the first band both meet. Boxes spanning many bands (a
// long edge) are kept in each of them.
template <class Visit>
void SweepOverlappingBoxesInBands(const std::vector<CBox2d>& boxes, Visit&& visit) {
  std::vector<std::pair<double, int>> order;
  order.reserve(boxes.size());
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  std::vector<double> heights;
  heights.reserve(boxes.size());
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    if (boxes[i].IsValid()) {
      order.emplace_back(boxes[i].min.x, i);
      lo = std::min(lo, boxes[i].min.y);
      hi = std::max(hi, boxes[i].max.y);
      heights.push_back(boxes[i].Height());
    }
  if (order.empty()) return;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  const double span = hi - lo, median = heights[heights.size() / 2];
  const double most = std::floor(std::sqrt(static_cast<double>(order.size()))) + 1;
  const double count = median > 0 ? std::min(most, std::floor(span / (2 * median)) + 1) : most;
  const int bands = std::isfinite(span) && span > 0 ? std::max(1, static_cast<int>(count)) : 1;
  const double scale = bands > 1 ? bands / span : 0;
  const auto band = [&](double y) { return std::min(bands - 1, std::max(0, static_cast<int>((y - lo) * scale))); };
  std::sort(order.begin(), order.end());
  // A pair is visited in the higher of its two boxes' first bands: the new
  // box's own first band (every box kept there starts in it or below) or the
  // band where the kept box starts.
  std::vector<int> firstBand(boxes.size());
  for (const auto& entry : order) firstBand[entry.second] = band(boxes[entry.second].min.y);
  std::vector<detail::CActiveBoxes> active(bands);
  for (const auto& entry : order) {
    const int i = entry.second;
    const CBox2d& b = boxes[i];
    const int first = firstBand[i], last = band(b.max.y);
    for (int k = first; k <= last; ++k) {
      const bool go = active[k].Pass(
          b, [&](int j) { return (k != first && firstBand[j] != k) || detail::VisitGoesOn(visit, j, i); });
      if (!go) return;
    }
    for (int k = first; k <= last; ++k) active[k].Add(b, i);
  }
}

}  // namespace kora
