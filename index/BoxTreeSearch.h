#pragma once
// The packed search tree of a box tree.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "index/BoxTreeRules.h"

namespace tova {
namespace boxtree {

// A copy of a box tree that answers queries with few memory accesses.
//
// The entries are the tree's nodes (marked ones included) in the order of a
// depth-first walk, each node before its subtrees and children in ascending
// order: an entry's place is its node's search slot. Each entry holds its
// box in floats rounded outwards, its handle, its node and its flags; groups
// of kFan consecutive entries, then of kFan consecutive groups and so on,
// have float bounds, so a query tests kFan boxes side by side at every step
// and reads each level's bounds in sequence. A walk of this tree meets the
// entries in slot order, which is the order of the node tree's search except
// where that reports a whole subtree in descending order of children
// (Traits::kAllModeDescends): there the entries carry what the search needs
// to find such subtrees (see collect).
//
// Boxes whose floats settle nothing (a coordinate equal to the query's up to
// the float rounding) are decided on the exact box: from the floats when they
// hold it exactly, else from the node.
template <class Node, class Traits>
class SearchTree {
 public:
  using Box = typename Traits::Box;
  static constexpr int kAxes = Traits::kAxes;
  static constexpr int kFan = 8;

  // Lays out every node of the tree below root; count is their number. Sets
  // each node's search slot.
  void build(Node* root, int count);
  // The node in this slot has been marked removed.
  void markRemoved(std::uint32_t slot) { m_flags[slot] |= kRemoved; }
  void collect(const Box& query, bool reportTouching, std::vector<void*>& result) const;

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  static constexpr unsigned char kRemoved = 1;  // marked in the node tree
  static constexpr unsigned char kExact = 2;    // the floats hold the box exactly
  static constexpr int kMaxLevels = 12;         // kFan^11 entries are more than a tree holds

  // Bounds of the nodes of one level: kFan-aligned, the tail padded with
  // bounds that meet nothing; low of axis k at k * stride, high at
  // (kAxes + k) * stride.
  struct Level {
    std::size_t stride = 0;
    std::vector<float> bounds;
    const float* low(int k) const { return bounds.data() + k * stride; }
    const float* high(int k) const { return bounds.data() + (kAxes + k) * stride; }
  };

  struct Query;

  void fillEntry(std::uint32_t slot, const Node* node);
  void buildUpperLevels();
  unsigned possibleOf(const Level& level, std::size_t first, const Thresholds<kAxes>& t) const;
  unsigned sureOf(std::size_t first, const Thresholds<kAxes>& t) const;
  Box exactBox(std::uint32_t slot) const;
  void collectEntries(std::size_t group, Query& q) const;
  bool meets(std::uint32_t slot, const Query& q) const;
  bool startHoldsAt(std::uint32_t slot, const Query& q) const;
  bool endHoldsAt(std::uint32_t slot, const Query& q) const;
  std::uint32_t wholeSubtreeAt(std::uint32_t slot, const Query& q) const;
  void reportDescending(std::uint32_t root, Query& q) const;

  std::vector<Level> m_levels;  // 0: the entries; the last has one node
  std::vector<void*> m_data;
  std::vector<const Node*> m_node;
  std::vector<unsigned char> m_flags;
  // Only where whole subtrees are reported in descending order: per entry
  // the slot of the nearest start-level node whose child 2 holds it (an
  // ancestor whose start condition, once met, settles it for the entry), of
  // the nearest end-level node whose child 0 holds it (the same for the end
  // condition), and the size of its subtree.
  std::vector<std::uint32_t> m_startLink, m_endLink, m_subtreeSize;
};

}  // namespace boxtree
}  // namespace tova

namespace tova {
namespace boxtree {

template <class Node, class Traits>
struct SearchTree<Node, Traits>::Query {
  const Box& box;
  bool reportTouching;
  Thresholds<kAxes> t;
  std::vector<void*>& result;
  std::uint32_t reportedUpTo;  // entries before this slot went out with a whole subtree
};

template <class Node, class Traits>
void SearchTree<Node, Traits>::build(Node* root, int count) {
  const auto n = static_cast<std::size_t>(count);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  m_levels.assign(1, Level{});
  Level& entries = m_levels[0];
  entries.stride = (n + kFan - 1) / kFan * kFan;
  entries.bounds.assign(2 * kAxes * entries.stride, kInf);
  std::fill(entries.bounds.begin() + kAxes * entries.stride, entries.bounds.end(), -kInf);
  m_data.assign(n, nullptr);
  m_node.assign(n, nullptr);
  m_flags.assign(n, 0);
  std::vector<std::uint32_t> parent;
  if (Traits::kAllModeDescends) {
    m_startLink.assign(n, kNone);
    m_endLink.assign(n, kNone);
    m_subtreeSize.assign(n, 1);
    parent.assign(n, kNone);
  }
  struct Pending {
    Node* node;
    std::uint32_t parent;
    int depth;
    int child;
  };
  std::vector<Pending> pending;
  if (root) pending.push_back(Pending{root, kNone, 0, 0});
  std::uint32_t slot = 0;
  for (; !pending.empty() && slot < n; ++slot) {
    const Pending p = pending.back();
    pending.pop_back();
    p.node->m_searchSlot = slot;
    fillEntry(slot, p.node);
    if (Traits::kAllModeDescends && p.parent != kNone) {
      const bool parentAtStart = (p.depth - 1) % 2 == 0;
      parent[slot] = p.parent;
      m_startLink[slot] = parentAtStart && p.child == 2 ? p.parent : m_startLink[p.parent];
      m_endLink[slot] = !parentAtStart && p.child == 0 ? p.parent : m_endLink[p.parent];
    }
    for (int c = Traits::kChildCount - 1; c >= 0; --c)
      if (Node* child = p.node->children[c]) pending.push_back(Pending{child, slot, p.depth + 1, c});
  }
  if (Traits::kAllModeDescends)
    for (std::size_t s = n; s-- > 1;) m_subtreeSize[parent[s]] += m_subtreeSize[s];
  buildUpperLevels();
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::fillEntry(std::uint32_t slot, const Node* node) {
  m_data[slot] = node->data;
  m_node[slot] = node;
  m_flags[slot] = node->deleted ? kRemoved : 0;
  // A box that no search can report keeps the bounds that meet nothing.
  if (!Traits::reportable(node->box)) return;
  Level& entries = m_levels[0];
  bool exact = true;
  for (int k = 0; k < kAxes; ++k) {
    const float low = floatBelow(node->box.min[k]);
    const float high = floatAbove(node->box.max[k]);
    entries.bounds[k * entries.stride + slot] = low;
    entries.bounds[(kAxes + k) * entries.stride + slot] = high;
    exact = exact && static_cast<double>(low) == node->box.min[k] && static_cast<double>(high) == node->box.max[k];
  }
  if (exact) m_flags[slot] |= kExact;
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::buildUpperLevels() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::size_t count = m_data.size();
  while (m_levels.size() == 1 || count > 1) {
    const std::size_t upCount = (count + kFan - 1) / kFan;
    Level up;
    up.stride = (upCount + kFan - 1) / kFan * kFan;
    up.bounds.assign(2 * kAxes * up.stride, kInf);
    std::fill(up.bounds.begin() + kAxes * up.stride, up.bounds.end(), -kInf);
    const Level& below = m_levels.back();
    for (std::size_t j = 0; j < upCount; ++j)
      for (int k = 0; k < kAxes; ++k) {
        const float* low = below.low(k) + j * kFan;
        const float* high = below.high(k) + j * kFan;
        up.bounds[k * up.stride + j] = *std::min_element(low, low + kFan);
        up.bounds[(kAxes + k) * up.stride + j] = *std::max_element(high, high + kFan);
      }
    m_levels.push_back(std::move(up));
    count = upCount;
  }
}

template <class Node, class Traits>
unsigned SearchTree<Node, Traits>::possibleOf(const Level& level, std::size_t first,
                                              const Thresholds<kAxes>& t) const {
  unsigned mask = 0;
  for (int i = 0; i < kFan; ++i) {
    bool possible = true;
    for (int k = 0; k < kAxes; ++k)
      possible &= (level.low(k)[first + i] < t.startPossible[k]) & (level.high(k)[first + i] > t.endPossible[k]);
    mask |= unsigned(possible) << i;
  }
  return mask;
}

template <class Node, class Traits>
unsigned SearchTree<Node, Traits>::sureOf(std::size_t first, const Thresholds<kAxes>& t) const {
  const Level& entries = m_levels[0];
  unsigned mask = 0;
  for (int i = 0; i < kFan; ++i) {
    bool sure = true;
    for (int k = 0; k < kAxes; ++k)
      sure &= (entries.low(k)[first + i] < t.startSure[k]) & (entries.high(k)[first + i] > t.endSure[k]);
    mask |= unsigned(sure) << i;
  }
  return mask;
}

template <class Node, class Traits>
typename SearchTree<Node, Traits>::Box SearchTree<Node, Traits>::exactBox(std::uint32_t slot) const {
  if (!(m_flags[slot] & kExact)) return m_node[slot]->box;
  const Level& entries = m_levels[0];
  Box box;
  for (int k = 0; k < kAxes; ++k) {
    box.min[k] = entries.low(k)[slot];
    box.max[k] = entries.high(k)[slot];
  }
  return box;
}

template <class Node, class Traits>
bool SearchTree<Node, Traits>::meets(std::uint32_t slot, const Query& q) const {
  const Box box = exactBox(slot);
  return startHolds<Traits>(q.box, box) && endHolds<Traits>(q.box, box);
}

template <class Node, class Traits>
bool SearchTree<Node, Traits>::startHoldsAt(std::uint32_t slot, const Query& q) const {
  const Level& entries = m_levels[0];
  bool sure = true;
  for (int k = 0; k < kAxes; ++k) {
    const float low = entries.low(k)[slot];
    if (!(low < q.t.startPossible[k])) return false;
    sure = sure && low < q.t.startSure[k];
  }
  return sure || startHolds<Traits>(q.box, exactBox(slot));
}

template <class Node, class Traits>
bool SearchTree<Node, Traits>::endHoldsAt(std::uint32_t slot, const Query& q) const {
  const Level& entries = m_levels[0];
  bool sure = true;
  for (int k = 0; k < kAxes; ++k) {
    const float high = entries.high(k)[slot];
    if (!(high > q.t.endPossible[k])) return false;
    sure = sure && high > q.t.endSure[k];
  }
  return sure || endHolds<Traits>(q.box, exactBox(slot));
}

// The node tree's search reports a whole subtree, in descending order of
// children, below the child 2 of a start-level node S whose start condition
// holds, once an end-level node above S has met its end condition (its child
// 0 holding S) while no start-level node above S had. Start conditions met
// along the start links of an entry form a tail of them (each node there
// starts no later than the one before), and so do end conditions along the
// end links: S is the first start link met, and the end link of S tells
// whether any end condition above S was. Returns the root of the subtree
// that the entry in slot goes out with, or kNone.
template <class Node, class Traits>
std::uint32_t SearchTree<Node, Traits>::wholeSubtreeAt(std::uint32_t slot, const Query& q) const {
  std::uint32_t start = m_startLink[slot];
  if (start == kNone || !startHoldsAt(start, q)) return kNone;
  for (std::uint32_t up = m_startLink[start]; up != kNone && startHoldsAt(up, q); up = m_startLink[up]) start = up;
  const std::uint32_t end = m_endLink[start];
  if (end == kNone || !endHoldsAt(end, q)) return kNone;
  std::uint32_t child = start + 1;
  while (child + m_subtreeSize[child] <= slot) child += m_subtreeSize[child];
  return child;
}

// Every live entry of the subtree, each before its subtrees, children in
// descending order.
template <class Node, class Traits>
void SearchTree<Node, Traits>::reportDescending(std::uint32_t root, Query& q) const {
  thread_local std::vector<std::uint32_t> pending;
  pending.assign(1, root);
  while (!pending.empty()) {
    const std::uint32_t at = pending.back();
    pending.pop_back();
    if (!(m_flags[at] & kRemoved)) q.result.push_back(m_data[at]);
    const std::uint32_t end = at + m_subtreeSize[at];
    for (std::uint32_t child = at + 1; child < end; child += m_subtreeSize[child]) pending.push_back(child);
  }
  q.reportedUpTo = root + m_subtreeSize[root];
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::collectEntries(std::size_t group, Query& q) const {
  const std::size_t first = group * kFan;
  unsigned possible = possibleOf(m_levels[0], first, q.t);
  if (!possible) return;
  const unsigned sure = sureOf(first, q.t);
  const Level& entries = m_levels[0];
  for (; possible; possible &= possible - 1) {
    const int i = __builtin_ctz(possible);
    const auto slot = static_cast<std::uint32_t>(first + i);
    if (slot < q.reportedUpTo || (m_flags[slot] & kRemoved)) continue;
    if (!(sure >> i & 1u) && !meets(slot, q)) continue;
    if (Traits::kHasTouchingTest && !q.reportTouching) {
      bool apart = true;
      for (int k = 0; k < kAxes; ++k)
        apart = apart && entries.low(k)[slot] < q.t.touchStart[k] && entries.high(k)[slot] > q.t.touchEnd[k];
      if (!apart && Traits::touches(q.box, exactBox(slot))) continue;
    }
    if (Traits::kAllModeDescends) {
      const std::uint32_t root = wholeSubtreeAt(slot, q);
      if (root != kNone) {
        reportDescending(root, q);
        continue;
      }
    }
    q.result.push_back(m_data[slot]);
  }
}

// Depth-first over the levels, groups in ascending order, so entries come in
// slot order; groups wholly before reportedUpTo are passed over.
template <class Node, class Traits>
void SearchTree<Node, Traits>::collect(const Box& query, bool reportTouching, std::vector<void*>& result) const {
  if (m_data.empty()) return;
  Query q{query, reportTouching, {}, result, 0};
  if (!Traits::searchThresholds(query, q.t)) return;
  const int top = static_cast<int>(m_levels.size()) - 1;
  if (top == 1) {
    collectEntries(0, q);
    return;
  }
  struct Frame {
    std::size_t first;  // the first child, a node of the level below
    unsigned mask;      // children still to search
  };
  Frame frames[kMaxLevels];
  int level = top;
  frames[top] = Frame{0, possibleOf(m_levels[top - 1], 0, q.t)};
  while (level <= top) {
    Frame& frame = frames[level];
    if (!frame.mask) {
      ++level;
      continue;
    }
    const std::size_t child = frame.first + __builtin_ctz(frame.mask);
    frame.mask &= frame.mask - 1;
    std::size_t span = 1;  // entries below one node of the child's level
    for (int l = 1; l < level; ++l) span *= kFan;
    if ((child + 1) * span <= q.reportedUpTo) continue;
    if (level == 2) {
      collectEntries(child, q);
      continue;
    }
    --level;
    frames[level] = Frame{child * kFan, possibleOf(m_levels[level - 1], child * kFan, q.t)};
  }
}

}  // namespace boxtree
}  // namespace tova
