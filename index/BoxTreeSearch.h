#pragma once
// The packed search tree of a box tree.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "index/BoxTreeRecent.h"
#include "index/BoxTreeRules.h"
#include "tova/BoxTree.h"

namespace tova {
namespace boxtree {

// Bit i set where lane i of the bounds is below low[k] and above high[k] on
// every axis k, for Fan lanes side by side.
template <int Axes, int Fan>
__attribute__((always_inline)) inline unsigned lanesWithin(const float (&lows)[Axes][Fan],
                                                           const float (&highs)[Axes][Fan], const float* low,
                                                           const float* high) {
  using Lanes = float __attribute__((vector_size(16)));
  using Flags = int __attribute__((vector_size(16)));
  static_assert(Fan % 4 == 0, "lanes come in fours");
  unsigned mask = 0;
  for (int h = 0; h < Fan; h += 4) {
    Flags within = ~Flags{};
    for (int k = 0; k < Axes; ++k) {
      Lanes below, above;
      std::memcpy(&below, lows[k] + h, sizeof below);
      std::memcpy(&above, highs[k] + h, sizeof above);
      within &= (below < Lanes{low[k], low[k], low[k], low[k]}) & (above > Lanes{high[k], high[k], high[k], high[k]});
    }
#if defined(__SSE__)
    mask |= unsigned(__builtin_ia32_movmskps(reinterpret_cast<Lanes>(within))) << h;
#else
    for (int i = 0; i < 4; ++i) mask |= unsigned(within[i] & 1) << (h + i);
#endif
  }
  return mask;
}

// What the boxes added since the search tree was made leave for it to merge
// into its answer: hits in the answer's order, each to go out before the
// search tree's hits from slot keys[i] on, and the slot ranges (first, end
// pairs, ascending) whose entries went out with those hits.
struct ChangedHits {
  std::vector<void*> handles;
  std::vector<std::uint32_t> keys;
  std::vector<std::uint32_t> skipped;
  void clear() {
    handles.clear();
    keys.clear();
    skipped.clear();
  }
};

// A copy of a box tree that answers queries with few memory accesses.
//
// The entries are the tree's nodes (marked ones included) in the order of a
// depth-first walk, each node before its subtrees and children in ascending
// order: an entry's place is its node's search slot. Each entry holds its
// box in floats rounded outwards, its flags, and its handle or (where the
// touching test needs exact boxes) its node; groups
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
  void markRemoved(std::uint32_t slot) { m_removed[slot / kFan] |= bitOf(slot); }
  // The answer of the node tree's search, with changed's hits merged in and
  // its ranges passed over.
  void collect(const Box& query, bool reportTouching, std::vector<void*>& result,
               const ChangedHits* changed = nullptr) const;
  std::uint32_t size() const { return m_size; }
  // The bounds of all entries, per axis.
  void bounds(float* low, float* high) const;
  // Whether the start (end) condition of query holds for the entry in slot,
  // t its thresholds.
  bool startHoldsAt(std::uint32_t slot, const Box& query, const Thresholds<kAxes>& t) const;
  bool endHoldsAt(std::uint32_t slot, const Box& query, const Thresholds<kAxes>& t) const;
  // Where whole subtrees are reported in descending order: the entry's
  // links (see m_links), kNoRef for none.
  std::uint32_t startLink(std::uint32_t slot) const { return m_links[slot].start; }
  std::uint32_t endLink(std::uint32_t slot) const { return m_links[slot].end; }
  std::uint32_t subtreeSize(std::uint32_t slot) const { return m_links[slot].size; }
  const Node* nodeAt(std::uint32_t slot) const;

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  static constexpr int kMaxLevels = 12;  // kFan^11 entries are more than a tree holds
  // Hits are gathered this many at a time before they are reported, so that
  // what reporting reads beside the bounds arrives while the search goes on.
  static constexpr int kHitBatch = 64;
  static_assert(kFan == 8, "a group's flags fill a byte");
  static std::uint8_t bitOf(std::uint32_t slot) { return static_cast<std::uint8_t>(1u << (slot % kFan)); }
  bool removed(std::uint32_t slot) const { return m_removed[slot / kFan] & bitOf(slot); }

  // The bounds of kFan nodes of one level side by side, low of axis k in
  // low[k]; missing nodes have bounds that meet nothing. The children of the
  // i-th node of a level are the i-th group of the level below.
  struct alignas(64) Group {
    float low[kAxes][kFan];
    float high[kAxes][kFan];
  };
  using Level = std::vector<Group>;

  struct Query;

  void fillEntry(std::uint32_t slot, const Node* node);
  void buildUpperLevels();
  static Level emptyLevel(std::size_t count);
  float low(std::uint32_t slot, int k) const { return m_levels[0][slot / kFan].low[k][slot % kFan]; }
  float high(std::uint32_t slot, int k) const { return m_levels[0][slot / kFan].high[k][slot % kFan]; }
  Box exactBox(std::uint32_t slot) const;
  void* handleAt(std::uint32_t slot) const { return kKeepsNodes ? m_node[slot]->data : m_data[slot]; }
  void collectLevels(Query& q) const;
  // Fetches what reporting the hit in slot reads beside the bounds.
  void prefetchHit(std::uint32_t slot) const {
    __builtin_prefetch(kKeepsNodes ? static_cast<const void*>(&m_node[slot]) : static_cast<const void*>(&m_data[slot]));
    if (Traits::kAllModeDescends) __builtin_prefetch(&m_links[slot]);
  }
  void collectEntries(std::size_t group, Query& q) const;
  void reportHits(Query& q) const;
  void flushChanged(std::uint32_t slot, Query& q) const;
  bool wentWithChanged(std::uint32_t slot, Query& q) const;
  bool meets(std::uint32_t slot, const Query& q) const;
  std::uint32_t settlerOf(std::uint32_t link, const Query& q) const;
  std::uint32_t wholeSubtreeAt(std::uint32_t slot, Query& q) const;
  void reportDescending(std::uint32_t root, Query& q) const;
  // Every live entry of the subtree at slot, each before its subtrees,
  // children in descending order.
  void reportWhole(std::uint32_t slot, std::vector<void*>& result) const;

  std::vector<Level> m_levels;  // 0: the entries; the last has one group
  // Trees that test touching keep each entry's node, for its exact box and
  // handle; the others keep the handle and find the node from the root.
  static constexpr bool kKeepsNodes = Traits::kHasTouchingTest;
  std::vector<void*> m_data;
  std::vector<const Node*> m_node;
  const Node* m_root = nullptr;
  std::uint32_t m_size = 0;
  // Per group, bit i for its entry i: marked in the node tree; the floats
  // hold the box exactly.
  std::vector<std::uint8_t> m_removed, m_exact;
  // Only where whole subtrees are reported in descending order: per entry
  // the slot of the nearest start-level node whose child 2 holds it (an
  // ancestor whose start condition, once met, settles it for the entry), of
  // the nearest end-level node whose child 0 holds it (the same for the end
  // condition), and the size of its subtree.
  struct Links {
    std::uint32_t start, end, size;
  };
  std::vector<Links> m_links;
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
  std::uint32_t reportedUpTo;           // entries before this slot are passed over
  std::uint32_t lastLink, lastSettler;  // the last start link asked of settlerOf, its answer
  const ChangedHits* changed;
  std::size_t nextHit, nextSkip;    // of changed, not yet merged or passed
  std::uint32_t nextKey, skipFirst;  // their key and first slot, kNone for none
  int gathered;                      // hits in slot order, not yet reported
  std::uint32_t hits[kHitBatch];
};

template <class Node, class Traits>
void SearchTree<Node, Traits>::build(Node* root, int count) {
  const auto n = static_cast<std::size_t>(count);
  m_levels.assign(1, emptyLevel(n));
  m_root = root;
  if (kKeepsNodes)
    m_node.assign(n, nullptr);
  else
    m_data.assign(n, nullptr);
  m_size = static_cast<std::uint32_t>(n);
  m_removed.assign(m_levels[0].size(), 0);
  m_exact.assign(m_levels[0].size(), 0);
  std::vector<std::uint32_t> parent;
  if (Traits::kAllModeDescends) {
    m_links.assign(n, Links{kNone, kNone, 1});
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
      m_links[slot].start = parentAtStart && p.child == 2 ? p.parent : m_links[p.parent].start;
      m_links[slot].end = !parentAtStart && p.child == 0 ? p.parent : m_links[p.parent].end;
    }
    // Fetching the children while the walk goes on hides much of the
    // latency of nodes scattered in memory.
    for (int c = Traits::kChildCount - 1; c >= 0; --c)
      if (Node* child = p.node->children[c]) {
        __builtin_prefetch(child);
        pending.push_back(Pending{child, slot, p.depth + 1, c});
      }
  }
  if (Traits::kAllModeDescends)
    for (std::size_t s = n; s-- > 1;) m_links[parent[s]].size += m_links[s].size;
  buildUpperLevels();
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::fillEntry(std::uint32_t slot, const Node* node) {
  if (kKeepsNodes)
    m_node[slot] = node;
  else
    m_data[slot] = node->data;
  if (node->deleted) markRemoved(slot);
  // A box that no search can report keeps the bounds that meet nothing.
  if (!Traits::reportable(node->box)) return;
  Group& group = m_levels[0][slot / kFan];
  bool exact = true;
  for (int k = 0; k < kAxes; ++k) {
    const float low = floatBelow(node->box.min[k]);
    const float high = floatAbove(node->box.max[k]);
    group.low[k][slot % kFan] = low;
    group.high[k][slot % kFan] = high;
    exact = exact && static_cast<double>(low) == node->box.min[k] && static_cast<double>(high) == node->box.max[k];
  }
  if (exact) m_exact[slot / kFan] |= bitOf(slot);
}

template <class Node, class Traits>
typename SearchTree<Node, Traits>::Level SearchTree<Node, Traits>::emptyLevel(std::size_t count) {
  Group none;
  for (int k = 0; k < kAxes; ++k) {
    std::fill(none.low[k], none.low[k] + kFan, std::numeric_limits<float>::infinity());
    std::fill(none.high[k], none.high[k] + kFan, -std::numeric_limits<float>::infinity());
  }
  return Level((count + kFan - 1) / kFan, none);
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::buildUpperLevels() {
  while (m_levels.size() == 1 || m_levels.back().size() > 1) {
    const Level& below = m_levels.back();
    Level up = emptyLevel(below.size());
    for (std::size_t j = 0; j < below.size(); ++j)
      for (int k = 0; k < kAxes; ++k) {
        up[j / kFan].low[k][j % kFan] = *std::min_element(below[j].low[k], below[j].low[k] + kFan);
        up[j / kFan].high[k][j % kFan] = *std::max_element(below[j].high[k], below[j].high[k] + kFan);
      }
    m_levels.push_back(std::move(up));
  }
}

// Without the nodes at hand, down from the root: the child holding a slot is
// the last child not after it.
template <class Node, class Traits>
const Node* SearchTree<Node, Traits>::nodeAt(std::uint32_t slot) const {
  if (kKeepsNodes) return m_node[slot];
  const Node* at = m_root;
  while (at->m_searchSlot != slot) {
    const Node* holder = nullptr;
    for (const Node* child : at->children)
      if (child && child->m_searchSlot <= slot) holder = child;
    at = holder;
  }
  return at;
}

template <class Node, class Traits>
typename SearchTree<Node, Traits>::Box SearchTree<Node, Traits>::exactBox(std::uint32_t slot) const {
  if (!(m_exact[slot / kFan] & bitOf(slot))) return nodeAt(slot)->box;
  Box box;
  for (int k = 0; k < kAxes; ++k) {
    box.min[k] = low(slot, k);
    box.max[k] = high(slot, k);
  }
  return box;
}

template <class Node, class Traits>
bool SearchTree<Node, Traits>::meets(std::uint32_t slot, const Query& q) const {
  const Box box = exactBox(slot);
  return startHolds<Traits>(q.box, box) && endHolds<Traits>(q.box, box);
}

template <class Node, class Traits>
bool SearchTree<Node, Traits>::startHoldsAt(std::uint32_t slot, const Box& query, const Thresholds<kAxes>& t) const {
  bool sure = true;
  for (int k = 0; k < kAxes; ++k) {
    const float at = low(slot, k);
    if (!(at < t.startPossible[k])) return false;
    sure = sure && at < t.startSure[k];
  }
  return sure || startHolds<Traits>(query, exactBox(slot));
}

template <class Node, class Traits>
bool SearchTree<Node, Traits>::endHoldsAt(std::uint32_t slot, const Box& query, const Thresholds<kAxes>& t) const {
  bool sure = true;
  for (int k = 0; k < kAxes; ++k) {
    const float at = high(slot, k);
    if (!(at > t.endPossible[k])) return false;
    sure = sure && at > t.endSure[k];
  }
  return sure || endHolds<Traits>(query, exactBox(slot));
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::bounds(float* low, float* high) const {
  const Group& top = m_levels.back().front();
  for (int k = 0; k < kAxes; ++k) {
    low[k] = *std::min_element(top.low[k], top.low[k] + kFan);
    high[k] = *std::max_element(top.high[k], top.high[k] + kFan);
  }
}

// The node tree's search reports a whole subtree, in descending order of
// children, below the child 2 of a start-level node S whose start condition
// holds, once an end-level node above S has met its end condition (its child
// 0 holding S) while no start-level node above S had. Start conditions met
// along the start links of an entry form a tail of them (each node there
// starts no later than the one before), and so do end conditions along the
// end links: S is the first start link met, and the end link of S tells
// whether any end condition above S was. settlerOf gives S, or kNone, for
// an entry's start link; wholeSubtreeAt the root of the subtree that the
// entry in slot goes out with, or kNone.
template <class Node, class Traits>
std::uint32_t SearchTree<Node, Traits>::settlerOf(std::uint32_t link, const Query& q) const {
  if (!startHoldsAt(link, q.box, q.t)) return kNone;
  std::uint32_t start = link;
  for (std::uint32_t up = m_links[start].start; up != kNone && startHoldsAt(up, q.box, q.t); up = m_links[up].start)
    start = up;
  const std::uint32_t end = m_links[start].end;
  return end != kNone && endHoldsAt(end, q.box, q.t) ? start : kNone;
}

// Entries that share a start link (siblings, mostly met one after another)
// share the answer of settlerOf.
template <class Node, class Traits>
std::uint32_t SearchTree<Node, Traits>::wholeSubtreeAt(std::uint32_t slot, Query& q) const {
  const std::uint32_t link = m_links[slot].start;
  if (link == kNone) return kNone;
  if (link != q.lastLink) {
    q.lastLink = link;
    q.lastSettler = settlerOf(link, q);
  }
  const std::uint32_t start = q.lastSettler;
  if (start == kNone) return kNone;
  std::uint32_t child = start + 1;
  while (child + m_links[child].size <= slot) child += m_links[child].size;
  return child;
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::reportWhole(std::uint32_t slot, std::vector<void*>& result) const {
  thread_local std::vector<std::uint32_t> pending;
  pending.assign(1, slot);
  while (!pending.empty()) {
    const std::uint32_t at = pending.back();
    pending.pop_back();
    if (!removed(at)) result.push_back(handleAt(at));
    const std::uint32_t end = at + m_links[at].size;
    for (std::uint32_t child = at + 1; child < end; child += m_links[child].size) pending.push_back(child);
  }
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::reportDescending(std::uint32_t root, Query& q) const {
  reportWhole(root, q.result);
  q.reportedUpTo = root + m_links[root].size;
}

// The merged hits that go before slot.
template <class Node, class Traits>
void SearchTree<Node, Traits>::flushChanged(std::uint32_t slot, Query& q) const {
  const ChangedHits& c = *q.changed;
  for (; q.nextHit < c.keys.size() && c.keys[q.nextHit] <= slot; ++q.nextHit) q.result.push_back(c.handles[q.nextHit]);
  q.nextKey = q.nextHit < c.keys.size() ? c.keys[q.nextHit] : kNone;
}

// Whether the entry in slot went out with the merged hits; slots come in
// ascending order.
template <class Node, class Traits>
bool SearchTree<Node, Traits>::wentWithChanged(std::uint32_t slot, Query& q) const {
  const std::vector<std::uint32_t>& ranges = q.changed->skipped;
  while (q.nextSkip < ranges.size() && ranges[q.nextSkip + 1] <= slot) q.nextSkip += 2;
  q.skipFirst = q.nextSkip < ranges.size() ? ranges[q.nextSkip] : kNone;
  return slot >= q.skipFirst;
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::collectEntries(std::size_t group, Query& q) const {
  const Group& entries = m_levels[0][group];
  unsigned possible = lanesWithin(entries.low, entries.high, q.t.startPossible, q.t.endPossible) & ~unsigned(m_removed[group]);
  if (!possible) return;
  const unsigned sure = lanesWithin(entries.low, entries.high, q.t.startSure, q.t.endSure);
  for (; possible; possible &= possible - 1) {
    const int i = __builtin_ctz(possible);
    const auto slot = static_cast<std::uint32_t>(group * kFan + i);
    if (slot < q.reportedUpTo) continue;
    if (!(sure >> i & 1u) && !meets(slot, q)) continue;
    prefetchHit(slot);
    q.hits[q.gathered++] = slot;
    if (q.gathered == kHitBatch) reportHits(q);
  }
}

// The gathered hits, in slot order, whose handles and links were fetched as
// they were gathered (fetching the links' bounds too costs more than it
// saves). 3D fetches the nodes, which hold the handles.
template <class Node, class Traits>
void SearchTree<Node, Traits>::reportHits(Query& q) const {
  const int count = q.gathered;
  q.gathered = 0;
  if (kKeepsNodes)
    for (int h = 0; h < count; ++h) __builtin_prefetch(m_node[q.hits[h]]);
  for (int h = 0; h < count; ++h) {
    const std::uint32_t slot = q.hits[h];
    if (slot < q.reportedUpTo) continue;
    if (slot >= q.skipFirst && wentWithChanged(slot, q)) continue;
    if (Traits::kHasTouchingTest && !q.reportTouching) {
      bool apart = true;
      for (int k = 0; k < kAxes; ++k) apart = apart && low(slot, k) < q.t.touchStart[k] && high(slot, k) > q.t.touchEnd[k];
      if (!apart && Traits::touches(q.box, exactBox(slot))) continue;
    }
    if (slot >= q.nextKey) flushChanged(slot, q);
    if (Traits::kAllModeDescends) {
      const std::uint32_t root = wholeSubtreeAt(slot, q);
      if (root != kNone) {
        reportDescending(root, q);
        continue;
      }
    }
    q.result.push_back(handleAt(slot));
  }
}

template <class Node, class Traits>
void SearchTree<Node, Traits>::collect(const Box& query, bool reportTouching, std::vector<void*>& result,
                                       const ChangedHits* changed) const {
  Query q{query, reportTouching, {}, result, 0, kNone, kNone, changed, 0, 0, kNone, kNone, 0, {}};
  if (changed) {
    q.nextKey = changed->keys.empty() ? kNone : changed->keys.front();
    q.skipFirst = changed->skipped.empty() ? kNone : changed->skipped.front();
  }
  if (m_size > 0 && Traits::searchThresholds(query, q.t)) {
    collectLevels(q);
    reportHits(q);
  }
  if (changed) flushChanged(kNone, q);
}

// Depth-first over the levels, nodes in ascending order, so entries come in
// slot order; nodes wholly before the slots already reported are passed
// over.
template <class Node, class Traits>
void SearchTree<Node, Traits>::collectLevels(Query& q) const {
  const auto within = [&](const Group& g) { return lanesWithin(g.low, g.high, q.t.startPossible, q.t.endPossible); };
  struct Frame {
    std::size_t group;  // of the level's nodes searched
    unsigned mask;      // those still to search
  };
  Frame frames[kMaxLevels];
  const int top = static_cast<int>(m_levels.size()) - 1;
  // The groups a frame will search are fetched together when it is made,
  // so that their memory latencies overlap.
  const auto open = [&](int level, std::size_t group) {
    const unsigned mask = within(m_levels[level][group]);
    const Group* below = m_levels[level - 1].data() + group * kFan;
    for (unsigned m = mask; m; m &= m - 1) {
      const char* at = reinterpret_cast<const char*>(below + __builtin_ctz(m));
      for (std::size_t line = 0; line < sizeof(Group); line += 64) __builtin_prefetch(at + line);
    }
    return Frame{group, mask};
  };
  int level = top;
  frames[top] = open(top, 0);
  while (level <= top) {
    Frame& frame = frames[level];
    if (!frame.mask) {
      ++level;
      continue;
    }
    const std::size_t node = frame.group * kFan + __builtin_ctz(frame.mask);
    frame.mask &= frame.mask - 1;
    std::size_t span = 1;  // entries below a node of this level
    for (int l = 0; l < level; ++l) span *= kFan;
    if ((node + 1) * span <= q.reportedUpTo) continue;
    if (level == 1) {
      collectEntries(node, q);
      continue;
    }
    --level;
    frames[level] = open(level, node);
  }
}

}  // namespace boxtree
}  // namespace tova
