#pragma once
// The members of tova::BoxTree, instantiated once per dimension.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "tova/BoxTree.h"

namespace tova {
namespace boxtree {

inline std::uintptr_t handleKey(const void* data) { return reinterpret_cast<std::uintptr_t>(data); }

// The nearest float not above (floatBelow) or not below (floatAbove) v; NaN
// for NaN (a query grown from an infinite coordinate), which meets nothing.
inline float floatBelow(double v) {
  constexpr float kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v > kMax) return kMax;
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  const float f = static_cast<float>(v);
  if (static_cast<double>(f) <= v) return f;
  // One step down: f is finite and above v, so not the most negative float;
  // stepping down from 0 gives the negative float nearest to it.
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  if (f == 0)
    bits = 0x80000001u;
  else
    bits += f > 0 ? -1 : 1;
  float below;
  std::memcpy(&below, &bits, sizeof below);
  return below;
}

inline float floatAbove(double v) { return -floatBelow(-v); }

template <class SearchNode>
void growBounds(SearchNode& at, const SearchNode& below) {
  for (int k = 0; k < SearchNode::kAxes; ++k) {
    at.low[k] = std::min(at.low[k], below.low[k]);
    at.high[k] = std::max(at.high[k], below.high[k]);
  }
}

// Corners match within the machine epsilon; identical corners always match,
// infinite coordinates included.
template <class Point>
bool sameCorner(const Point& a, const Point& b) {
  const double eps = std::numeric_limits<double>::epsilon();
  return a == b || a.SqDistance(b) <= eps * eps;
}

// Children of each side of each axis, as bit masks over child numbers.
template <class Traits>
struct ChildSides {
  static constexpr unsigned kAll = (1u << Traits::kChildCount) - 1;
  static constexpr unsigned plus(int axis) {
    unsigned mask = 0;
    for (int sides = 0; sides < Traits::kChildCount; ++sides)
      if (sides & (1 << axis)) mask |= 1u << Traits::kChildOfSides[sides];
    return mask;
  }
  static constexpr unsigned minus(int axis) { return kAll & ~plus(axis); }
};

// The side that an axis takes where a box's corner equals the node's corner
// exactly: a bit of a hash of the box's handle and depth. Any choice keeps the
// searches exact, since a box filed on the far side with the node's own
// corner fails every condition that side is pruned by; the hash spreads
// identical boxes over the children instead of stacking them into a chain.
inline unsigned tieSides(const void* data, int depth) {
  std::uint64_t z = handleKey(data) + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(depth + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<unsigned>(z ^ (z >> 31));
}

// The child of a node that a box goes to: by start corners at a start level
// (even depth), by end corners at an end level. A sign of 0 counts as - at a
// start level and as + at an end level, equal coordinates go by tieSides;
// corners that cannot be compared go to the last child.
template <class Traits>
int childOf(const typename Traits::Box& box, const void* data, const typename Traits::Box& at, int depth) {
  const bool startLevel = depth % 2 == 0;
  const auto& q = startLevel ? box.min : box.max;
  const auto& p = startLevel ? at.min : at.max;
  int sign[Traits::kAxes];
  if (!Traits::compare(q, p, sign)) return Traits::kChildCount - 1;
  int sides = 0;
  for (int k = 0; k < Traits::kAxes; ++k) {
    const bool plus = q[k] == p[k] ? (tieSides(data, depth) >> k & 1u) != 0 : startLevel ? sign[k] > 0 : sign[k] >= 0;
    if (plus) sides |= 1 << k;
  }
  return Traits::kChildOfSides[sides];
}

// Start condition: the query's end corner is not below the box's start corner
// on any axis; end condition: the query's start corner is not above the box's
// end corner. Exact or tolerant as Traits compares.
template <class Traits>
bool startHolds(const typename Traits::Box& query, const typename Traits::Box& box) {
  int sign[Traits::kAxes];
  if (!Traits::compare(query.max, box.min, sign)) return false;
  for (int k = 0; k < Traits::kAxes; ++k)
    if (sign[k] < 0) return false;
  return true;
}

template <class Traits>
bool endHolds(const typename Traits::Box& query, const typename Traits::Box& box) {
  int sign[Traits::kAxes];
  if (!Traits::compare(query.min, box.max, sign)) return false;
  for (int k = 0; k < Traits::kAxes; ++k)
    if (sign[k] > 0) return false;
  return true;
}

}  // namespace boxtree

// The search arrays are copied as they stand, and the nodes slot by slot, so
// the copy has the same shape, marked nodes included.
template <class Node, class Traits>
BoxTree<Node, Traits>::BoxTree(const BoxTree& other)
    : m_count(other.m_count),
      m_deletedCount(other.m_deletedCount),
      m_sorted(other.m_sorted),
      m_search(other.m_search),
      m_payload(other.m_payload),
      m_laidOut(other.m_laidOut) {
  if (!other.m_root) return;
  const std::size_t n = m_search.size();
  m_nodes.reserve(static_cast<int>(n));
  m_nodeAt.reserve(n);
  std::unordered_map<const Node*, Node*> copyOf;
  copyOf.reserve(n);
  for (const Node* source : other.m_nodeAt) {
    m_nodeAt.push_back(m_nodes.make(*source));
    copyOf.emplace(source, m_nodeAt.back());
  }
  for (std::size_t slot = 0; slot < n; ++slot)
    for (int c = 0; c < Traits::kChildCount; ++c) {
      const std::uint32_t child = m_search[slot].child[c];
      m_nodeAt[slot]->children[c] = child ? m_nodeAt[child] : nullptr;
    }
  m_root = m_nodeAt[0];
  m_dataIndex.reserve(other.m_dataIndex.size());
  for (const Node* node : other.m_dataIndex) m_dataIndex.push_back(copyOf.at(node));
}

template <class Node, class Traits>
BoxTree<Node, Traits>& BoxTree<Node, Traits>::operator=(const BoxTree& other) {
  if (this != &other) {
    BoxTree copy(other);
    swapContents(copy);
  }
  return *this;
}

template <class Node, class Traits>
BoxTree<Node, Traits>::~BoxTree() {
  clear();
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::swapContents(BoxTree& other) noexcept {
  std::swap(m_root, other.m_root);
  std::swap(m_count, other.m_count);
  std::swap(m_deletedCount, other.m_deletedCount);
  std::swap(m_sorted, other.m_sorted);
  m_dataIndex.swap(other.m_dataIndex);
  m_nodes.swap(other.m_nodes);
  m_search.swap(other.m_search);
  m_payload.swap(other.m_payload);
  m_nodeAt.swap(other.m_nodeAt);
  std::swap(m_laidOut, other.m_laidOut);
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::add(const Box& box, void* data) {
  if (!box.IsValid()) return;
  reserveIndexSlot();
  reserveSearchSlot();
  dataIndexAdd(boxTreeAdd(box, data));
  // Laying the slots out again whenever the tree has doubled keeps most of
  // it in depth-first order, at a constant cost per box.
  if (m_search.size() >= 2 * m_laidOut + 256) layOutSearch();
}

// Growing the arrays before the node goes into the tree means a failed
// allocation leaves the tree as it was.
template <class Node, class Traits>
void BoxTree<Node, Traits>::reserveIndexSlot() {
  if (m_dataIndex.size() == m_dataIndex.capacity())
    m_dataIndex.reserve(std::max<std::size_t>(16, 2 * m_dataIndex.size()));
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::reserveSearchSlot() {
  if (m_search.size() == m_search.capacity()) m_search.reserve(std::max<std::size_t>(16, 2 * m_search.size()));
  if (m_payload.size() == m_payload.capacity())
    m_payload.reserve(std::max<std::size_t>(16, 2 * m_payload.size()));
  if (m_nodeAt.size() == m_nodeAt.capacity()) m_nodeAt.reserve(std::max<std::size_t>(16, 2 * m_nodeAt.size()));
}

template <class Node, class Traits>
std::uint32_t BoxTree<Node, Traits>::appendSearchNode(Node* node) {
  const auto slot = static_cast<std::uint32_t>(m_search.size());
  SearchNode entry{};
  entry.box = node->box;
  for (int k = 0; k < Traits::kAxes; ++k) {
    entry.low[k] = boxtree::floatBelow(node->box.min[k]);
    entry.high[k] = boxtree::floatAbove(node->box.max[k]);
  }
  m_search.push_back(entry);
  m_payload.push_back(boxtree::SearchPayload{node->data, node->deleted});
  m_nodeAt.push_back(node);
  return slot;
}

template <class Node, class Traits>
Node* BoxTree<Node, Traits>::boxTreeAdd(const Box& box, void* data) {
  Node* node = m_nodes.make(box, data);
  ++m_count;
  const std::uint32_t slot = appendSearchNode(node);
  if (!m_root)
    m_root = node;
  else
    rAdd(slot);
  return node;
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::rAdd(std::uint32_t added) {
  const SearchNode& entry = m_search[added];
  const void* data = m_payload[added].data;
  std::uint32_t at = 0;
  for (int depth = 0;; ++depth) {
    SearchNode& here = m_search[at];
    boxtree::growBounds(here, entry);
    const int c = boxtree::childOf<Traits>(entry.box, data, here.box, depth);
    if (!here.child[c]) {
      here.child[c] = added;
      m_nodeAt[at]->children[c] = m_nodeAt[added];
      return;
    }
    at = here.child[c];
  }
}

// A node lies on the path that its own box takes from the root. Should its
// box have been changed through a pointer from find, the slots are scanned.
template <class Node, class Traits>
std::uint32_t BoxTree<Node, Traits>::searchSlotOf(const Node* node) const {
  std::uint32_t at = 0;
  for (int depth = 0; m_nodeAt[at] != node; ++depth) {
    at = m_search[at].child[boxtree::childOf<Traits>(node->box, node->data, m_search[at].box, depth)];
    if (!at) return static_cast<std::uint32_t>(std::find(m_nodeAt.begin(), m_nodeAt.end(), node) - m_nodeAt.begin());
  }
  return at;
}

// Renumbers the search slots in depth-first order, child 0 first, so that a
// search mostly walks forwards through memory and a subtree lies together.
// Only an optimisation: without memory for it the slots stay as they are.
template <class Node, class Traits>
void BoxTree<Node, Traits>::layOutSearch() {
  m_laidOut = m_search.size();
  if (!m_root) return;
  try {
    struct Move {
      std::uint32_t from;    // old slot
      std::uint32_t parent;  // new slot of the parent
      int child;
    };
    std::vector<Move> pending;
    pending.reserve(m_search.size());
    // The old capacities keep growth geometric: adding the next box must not
    // reallocate at once.
    std::vector<SearchNode> search;
    search.reserve(m_search.capacity());
    std::vector<boxtree::SearchPayload> payload;
    payload.reserve(m_payload.capacity());
    std::vector<Node*> nodeAt;
    nodeAt.reserve(m_nodeAt.capacity());
    pending.push_back(Move{0, 0, -1});
    while (!pending.empty()) {
      const Move move = pending.back();
      pending.pop_back();
      const auto slot = static_cast<std::uint32_t>(search.size());
      if (move.child >= 0) search[move.parent].child[move.child] = slot;
      search.push_back(m_search[move.from]);
      payload.push_back(m_payload[move.from]);
      nodeAt.push_back(m_nodeAt[move.from]);
      for (int c = Traits::kChildCount - 1; c >= 0; --c)
        if (m_search[move.from].child[c]) pending.push_back(Move{m_search[move.from].child[c], slot, c});
    }
    m_search.swap(search);
    m_payload.swap(payload);
    m_nodeAt.swap(nodeAt);
  } catch (const std::bad_alloc&) {
  }
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::dataIndexAdd(Node* node) {
  if (!m_sorted) {
    m_dataIndex.push_back(node);
    return;
  }
  int position = 0;
  dataIndexFind(node->data, position);
  m_dataIndex.insert(m_dataIndex.begin() + position, node);
}

template <class Node, class Traits>
bool BoxTree<Node, Traits>::dataIndexFind(void* data, int& position) const {
  const int size = static_cast<int>(m_dataIndex.size());
  if (!m_sorted) {
    position = nextEntry(data, 0);
    if (position >= 0) return true;
    position = size;
    return false;
  }
  const std::uintptr_t key = boxtree::handleKey(data);
  int low = 0;
  int high = size - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    const std::uintptr_t found = boxtree::handleKey(m_dataIndex[middle]->data);
    if (found > key) {
      high = middle - 1;
    } else if (found < key) {
      low = middle + 1;
    } else {
      while (middle > 0 && m_dataIndex[middle - 1]->data == data) --middle;
      position = middle;
      return true;
    }
  }
  position = low;
  return false;
}

// The first entry at or after from with this handle, or -1. Sorted mode keeps
// such entries together, so only the entry at from can be one.
template <class Node, class Traits>
int BoxTree<Node, Traits>::nextEntry(void* data, int from) const {
  const int size = static_cast<int>(m_dataIndex.size());
  if (m_sorted) return from < size && m_dataIndex[from]->data == data ? from : -1;
  for (int i = from; i < size; ++i)
    if (m_dataIndex[i]->data == data) return i;
  return -1;
}

template <class Node, class Traits>
int BoxTree<Node, Traits>::dataIndexFind(const Box& box, void* data) const {
  int position = 0;
  if (!dataIndexFind(data, position)) return -1;
  for (; position >= 0; position = nextEntry(data, position + 1)) {
    const Box& stored = m_dataIndex[position]->box;
    if (boxtree::sameCorner(stored.min, box.min) && boxtree::sameCorner(stored.max, box.max)) return position;
  }
  return -1;
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::doDelete(int position) {
  Node* node = m_dataIndex[position];
  node->deleted = true;
  m_payload[searchSlotOf(node)].deleted = true;
  ++m_deletedCount;
  m_dataIndex.erase(m_dataIndex.begin() + position);
  if (needRebuild()) rebuild();
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::erase(const Box& box, void* data) {
  const int position = dataIndexFind(box, data);
  if (position >= 0) doDelete(position);
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::erase(void* data) {
  int position = 0;
  if (!dataIndexFind(data, position)) return;
  // A rebuild keeps the index order, so the position stays valid.
  for (; position >= 0; position = nextEntry(data, position)) doDelete(position);
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::clear() {
  m_nodes.release();
  m_root = nullptr;
  m_count = 0;
  m_deletedCount = 0;
  m_dataIndex.clear();
  m_search.clear();
  m_payload.clear();
  m_nodeAt.clear();
  m_laidOut = 0;
}

template <class Node, class Traits>
std::vector<typename BoxTree<Node, Traits>::Box*> BoxTree<Node, Traits>::find(void* data) {
  std::vector<Box*> boxes;
  int position = 0;
  if (!dataIndexFind(data, position)) return boxes;
  for (; position >= 0; position = nextEntry(data, position + 1)) boxes.push_back(&m_dataIndex[position]->box);
  return boxes;
}

template <class Node, class Traits>
bool BoxTree<Node, Traits>::dataIsExist(void* data) const {
  int position = 0;
  return dataIndexFind(data, position);
}

template <class Node, class Traits>
Node* BoxTree<Node, Traits>::getNodeOfIndex(int position) {
  return position >= 0 && position < static_cast<int>(m_dataIndex.size()) ? m_dataIndex[position] : nullptr;
}

template <class Node, class Traits>
const Node* BoxTree<Node, Traits>::getNodeOfIndex(int position) const {
  return const_cast<BoxTree*>(this)->getNodeOfIndex(position);
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::setSorted(bool sorted) {
  if (sorted && !m_sorted) sortList();
  m_sorted = sorted;
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::sortList() {
  std::sort(m_dataIndex.begin(), m_dataIndex.end(), [](const Node* a, const Node* b) {
    return boxtree::handleKey(a->data) < boxtree::handleKey(b->data);
  });
}

template <class Node, class Traits>
bool BoxTree<Node, Traits>::needRebuild() const {
  return m_count / 3 < m_deletedCount;
}

// Moves the current tree into retired and leaves an empty one with room
// reserved for every indexed box, so building the new tree cannot fail
// half-way; the caller frees retired once the new tree stands.
template <class Node, class Traits>
void BoxTree<Node, Traits>::startNewTree(BoxTreeNodePool<Node>& retired) {
  const std::size_t n = m_dataIndex.size();
  retired.reserve(static_cast<int>(n));
  std::vector<SearchNode> search;
  search.reserve(n);
  std::vector<boxtree::SearchPayload> payload;
  payload.reserve(n);
  std::vector<Node*> nodeAt;
  nodeAt.reserve(n);
  retired.swap(m_nodes);
  m_search.swap(search);
  m_payload.swap(payload);
  m_nodeAt.swap(nodeAt);
  m_root = nullptr;
  m_count = 0;
  m_deletedCount = 0;
}

// Re-inserts every indexed box in index order; the old tree is freed only
// once the new one stands.
template <class Node, class Traits>
void BoxTree<Node, Traits>::rebuild() {
  BoxTreeNodePool<Node> retired;
  startNewTree(retired);
  for (Node*& entry : m_dataIndex) entry = boxTreeAdd(entry->box, entry->data);
  layOutSearch();
}

// Builds the tree top-down: each range of index entries gets as its node the
// entry that choosePivot picks, and the rest of the range is split into the
// children's ranges by the same classification that insertion uses, so the
// tree is the one inserting every node before the boxes below it gives.
// Nodes are made in depth-first order, child 0 first, as layOutSearch lays
// them out.
template <class Node, class Traits>
void BoxTree<Node, Traits>::balanceReBuild() {
  constexpr int kChildren = Traits::kChildCount;
  struct Range {
    int low, high;  // entries low .. high - 1
    std::uint32_t parent;  // slot; the root has none
    int child;
    int depth;
  };
  const int n = static_cast<int>(m_dataIndex.size());
  std::vector<Node*> filed(static_cast<std::size_t>(n));
  std::vector<unsigned char> childOfEntry(static_cast<std::size_t>(n));
  std::vector<Range> pending;  // disjoint and never empty: at most n
  pending.reserve(static_cast<std::size_t>(n));
  BoxTreeNodePool<Node> retired;
  startNewTree(retired);

  constexpr std::uint32_t kNone = ~0u;
  if (n > 0) pending.push_back(Range{0, n, kNone, 0, 0});
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    choosePivot(range.low, range.high, range.depth % 2 == 0);
    Node* node = m_nodes.make(m_dataIndex[range.low]->box, m_dataIndex[range.low]->data);
    ++m_count;
    const std::uint32_t slot = appendSearchNode(node);
    m_dataIndex[range.low] = node;
    if (range.parent != kNone) {
      m_nodeAt[range.parent]->children[range.child] = node;
      m_search[range.parent].child[range.child] = slot;
    } else {
      m_root = node;
    }
    int start[kChildren + 1] = {};
    for (int i = range.low + 1; i < range.high; ++i) {
      const int c = boxtree::childOf<Traits>(m_dataIndex[i]->box, m_dataIndex[i]->data, node->box, range.depth);
      childOfEntry[i] = static_cast<unsigned char>(c);
      ++start[c + 1];
    }
    start[0] = range.low + 1;
    for (int c = 0; c < kChildren; ++c) start[c + 1] += start[c];
    int next[kChildren];
    std::copy(start, start + kChildren, next);
    for (int i = range.low + 1; i < range.high; ++i) filed[next[childOfEntry[i]]++] = m_dataIndex[i];
    std::copy(filed.begin() + range.low + 1, filed.begin() + range.high, m_dataIndex.begin() + range.low + 1);
    for (int c = kChildren - 1; c >= 0; --c)
      if (start[c] < start[c + 1]) pending.push_back(Range{start[c], start[c + 1], slot, c, range.depth + 1});
  }
  // Children sit in later slots than their parents.
  for (std::size_t slot = m_search.size(); slot-- > 0;)
    for (std::uint32_t child : m_search[slot].child)
      if (child) boxtree::growBounds(m_search[slot], m_search[child]);
  m_laidOut = m_search.size();
  sortList();
}

// Moves to position low the entry of low .. high - 1 whose corner (the start
// corner at a start level, the end corner at an end level) lies nearest the
// middle of the range: the median on the last axis of the entries in the
// middle quarter on every axis before it. For boxes spread evenly, each child
// then gets about the same share of the range, so the depth grows with the
// logarithm to the base of the child count.
template <class Node, class Traits>
void BoxTree<Node, Traits>::choosePivot(int low, int high, bool startLevel) {
  auto first = m_dataIndex.begin() + low;
  auto last = m_dataIndex.begin() + high;
  for (int k = 0;; ++k) {
    const auto below = [k, startLevel](const Node* a, const Node* b) {
      return (startLevel ? a->box.min[k] < b->box.min[k] : a->box.max[k] < b->box.max[k]);
    };
    const auto size = last - first;
    if (k == Traits::kAxes - 1) {
      const auto middle = first + size / 2;
      std::nth_element(first, middle, last, below);
      std::iter_swap(m_dataIndex.begin() + low, middle);
      return;
    }
    const auto from = first + 3 * size / 8;
    const auto to = first + (5 * size + 7) / 8;
    std::nth_element(first, from, last, below);
    std::nth_element(from, to, last, below);
    first = from;
    last = to;
  }
}

// Depth-first, each node before the subtrees below it. At a start level the
// query's end corner against the node's start corner tells which children
// cannot meet the start condition and which meet it on every axis ("settled");
// at an end level the query's start corner against the node's end corner does
// the same for the end condition. A subtree with both conditions settled is
// reported whole. Children are pruned or settled only on signs beyond the
// tolerance, so the search reports exactly the boxes that meet both
// conditions, whatever the shape of the tree; the subtree bounds only skip
// subtrees that hold no such box.
template <class Node, class Traits>
void BoxTree<Node, Traits>::collect(const Box& query, bool reportTouching, std::vector<void*>& result) const {
  using Sides = boxtree::ChildSides<Traits>;
  constexpr int kAxes = Traits::kAxes;
  enum : unsigned { kStartLevel = 1, kStartSettled = 2, kEndSettled = 4, kBothSettled = 6 };
  struct Pending {
    std::uint32_t slot;
    unsigned state;
  };
  // Pending nodes live in a buffer kept per thread, so that a query
  // allocates nothing once warm, at any depth. Nothing called from here
  // searches again, so one buffer per thread is enough.
  thread_local std::vector<Pending> buffer(64);
  std::vector<Pending>& storage = buffer;
  Pending* stack = storage.data();
  std::size_t room = storage.size();
  std::size_t size = 0;
  const auto makeRoom = [&] {
    if (room - size >= Traits::kChildCount) return;
    storage.resize(2 * room);
    stack = storage.data();
    room = storage.size();
  };

  const SearchNode* const nodes = m_search.data();
  const boxtree::SearchPayload* const payload = m_payload.data();
  float low[kAxes];
  float high[kAxes];
  const Box grown = Traits::searchBounds(query);
  for (int k = 0; k < kAxes; ++k) {
    low[k] = boxtree::floatBelow(grown.min[k]);
    high[k] = boxtree::floatAbove(grown.max[k]);
  }
  const auto mayMeet = [&](const SearchNode& node) {
    bool meets = true;
    for (int k = 0; k < kAxes; ++k) meets &= (node.low[k] <= high[k]) & (node.high[k] >= low[k]);
    return meets;
  };
  const auto report = [&](std::uint32_t slot) {
    const boxtree::SearchPayload& entry = payload[slot];
    if (entry.deleted) return;
    if (Traits::kHasTouchingTest && !reportTouching && Traits::touches(query, nodes[slot].box)) return;
    result.push_back(entry.data);
  };
  // Fetching a node while its siblings are searched hides much of the
  // memory latency.
  const auto push = [&](std::uint32_t slot, unsigned state) {
    for (std::size_t line = 0; line < sizeof(SearchNode); line += 64)
      __builtin_prefetch(reinterpret_cast<const char*>(nodes + slot) + line);
    stack[size].slot = slot;
    stack[size].state = state;
    ++size;
  };
  const auto present = [](const SearchNode& node) {
    unsigned mask = 0;
    for (int c = 0; c < Traits::kChildCount; ++c) mask |= unsigned(node.child[c] != 0) << c;
    return mask;
  };

  push(0, kStartLevel);
  while (size > 0) {
    const Pending top = stack[--size];
    makeRoom();
    const SearchNode& node = nodes[top.slot];
    const bool startLevel = top.state & kStartLevel;
    const unsigned childLevel = startLevel ? 0u : unsigned(kStartLevel);

    if ((top.state & kBothSettled) == kBothSettled) {
      report(top.slot);
      // Children 0 up to the last, so the last is searched first.
      for (unsigned go = present(node); go; go &= go - 1)
        push(node.child[__builtin_ctz(go)], kBothSettled | childLevel);
      continue;
    }

    if (!mayMeet(node)) continue;
    const unsigned levelSettled = startLevel ? kStartSettled : kEndSettled;
    unsigned skip = 0;
    unsigned settle = 0;
    int sign[kAxes];
    const bool comparable =
        Traits::compare(startLevel ? query.max : query.min, startLevel ? node.box.min : node.box.max, sign);
    if (top.state & levelSettled) {
      // Nothing to prune here; the node still has to meet the open condition.
      if (comparable &&
          (startLevel ? boxtree::endHolds<Traits>(query, node.box) : boxtree::startHolds<Traits>(query, node.box)))
        report(top.slot);
    } else {
      if (!comparable) continue;
      bool holds = true;
      settle = Sides::kAll;
      for (int k = 0; k < kAxes; ++k) {
        // Start level: + side children start beyond the node, - side ones not.
        // End level: - side children end before the node, + side ones not.
        const int s = startLevel ? sign[k] : -sign[k];
        const unsigned far = startLevel ? Sides::plus(k) : Sides::minus(k);
        holds = holds && s >= 0;
        skip |= s < 0 ? far : 0u;
        settle &= s > 0 ? Sides::kAll & ~far : 0u;
      }
      if (!startLevel && (top.state & kStartSettled) && !Traits::kEndOnlySearchSettles) settle = 0;
      const unsigned otherSettled = startLevel ? kEndSettled : kStartSettled;
      if (holds &&
          ((top.state & otherSettled) ||
           (startLevel ? boxtree::endHolds<Traits>(query, node.box) : boxtree::startHolds<Traits>(query, node.box))))
        report(top.slot);
    }
    // Children from the last down to 0, so child 0 is searched first.
    const unsigned keep = top.state & kBothSettled;
    for (unsigned go = present(node) & ~skip; go;) {
      const int c = 31 - __builtin_clz(go);
      go &= ~(1u << c);
      push(node.child[c], keep | ((settle >> c & 1u) ? levelSettled : 0u) | childLevel);
    }
  }
}

}  // namespace tova
