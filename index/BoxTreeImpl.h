#pragma once
// The members of tova::BoxTree, instantiated once per dimension.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "tova/BoxTree.h"

namespace tova {
namespace boxtree {

inline std::uintptr_t handleKey(const void* data) { return reinterpret_cast<std::uintptr_t>(data); }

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

// The child of a node that a box goes to: by start corners at a start level,
// by end corners at an end level. A sign of 0 counts as - at a start level and
// as + at an end level; corners that cannot be compared go to the last child.
template <class Traits>
int childOf(const typename Traits::Box& box, const typename Traits::Box& at, bool startLevel) {
  int sign[Traits::kAxes];
  if (!Traits::compare(startLevel ? box.min : box.max, startLevel ? at.min : at.max, sign))
    return Traits::kChildCount - 1;
  int sides = 0;
  for (int k = 0; k < Traits::kAxes; ++k)
    if (startLevel ? sign[k] > 0 : sign[k] >= 0) sides |= 1 << k;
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

// Copies the tree below root into pool in depth-first order, so that every
// subtree lies together in memory; marked nodes are copied too, so the copy
// has the same shape. copied(source, copy) is told of every node.
template <class Node, class Traits>
template <class Copied>
Node* BoxTree<Node, Traits>::cloneDepthFirst(const Node* root, int count, BoxTreeNodePool<Node>& pool,
                                             Copied copied) {
  pool.reserve(count);
  Node* result = nullptr;
  std::vector<std::pair<const Node*, Node**>> pending;
  pending.reserve(static_cast<std::size_t>(count));
  pending.emplace_back(root, &result);
  while (!pending.empty()) {
    const auto [source, slot] = pending.back();
    pending.pop_back();
    Node* copy = pool.make(*source);
    *slot = copy;
    for (int c = Traits::kChildCount - 1; c >= 0; --c) {
      copy->children[c] = nullptr;
      if (source->children[c]) pending.emplace_back(source->children[c], &copy->children[c]);
    }
    copied(source, copy);
  }
  return result;
}

template <class Node, class Traits>
BoxTree<Node, Traits>::BoxTree(const BoxTree& other)
    : m_count(other.m_count), m_deletedCount(other.m_deletedCount), m_sorted(other.m_sorted) {
  if (!other.m_root) return;
  std::unordered_map<const Node*, Node*> copyOf;
  copyOf.reserve(other.m_dataIndex.size());
  m_root = cloneDepthFirst(other.m_root, other.m_count, m_nodes, [&](const Node* source, Node* copy) {
    if (!source->deleted) copyOf.emplace(source, copy);
  });
  m_dataIndex.reserve(other.m_dataIndex.size());
  for (const Node* node : other.m_dataIndex) m_dataIndex.push_back(copyOf.at(node));
}

// Lays the nodes out again in depth-first order. Each old node keeps the
// address of its copy in its first child slot until the index is updated.
template <class Node, class Traits>
void BoxTree<Node, Traits>::relayout() {
  if (!m_root) return;
  BoxTreeNodePool<Node> fresh;
  m_root = cloneDepthFirst(m_root, m_count, fresh,
                           [](const Node* source, Node* copy) { const_cast<Node*>(source)->children[0] = copy; });
  for (Node*& entry : m_dataIndex) entry = entry->children[0];
  fresh.swap(m_nodes);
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
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::add(const Box& box, void* data) {
  if (!box.IsValid()) return;
  reserveIndexSlot();
  dataIndexAdd(boxTreeAdd(box, data));
}

// Growing the index before the node goes into the tree means a failed
// allocation leaves both as they were.
template <class Node, class Traits>
void BoxTree<Node, Traits>::reserveIndexSlot() {
  if (m_dataIndex.size() == m_dataIndex.capacity())
    m_dataIndex.reserve(std::max<std::size_t>(16, 2 * m_dataIndex.size()));
}

template <class Node, class Traits>
Node* BoxTree<Node, Traits>::boxTreeAdd(const Box& box, void* data) {
  Node* node = m_nodes.make(box, data);
  ++m_count;
  if (!m_root)
    m_root = node;
  else
    rAdd(node, m_root, true);
  return node;
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::rAdd(Node* node, Node* at, bool startLevel) {
  for (;;) {
    at->subtreeBox.Extend(node->box);
    Node*& slot = at->children[boxtree::childOf<Traits>(node->box, at->box, startLevel)];
    if (!slot) {
      slot = node;
      return;
    }
    at = slot;
    startLevel = !startLevel;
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
  m_dataIndex[position]->deleted = true;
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

// The new nodes are reserved up front, so building cannot fail half-way; the
// old tree is freed only once the new one stands.
template <class Node, class Traits>
void BoxTree<Node, Traits>::rebuild() {
  BoxTreeNodePool<Node> retired;
  retired.reserve(static_cast<int>(m_dataIndex.size()));
  retired.swap(m_nodes);  // m_nodes: room for the new tree; retired: the old one
  m_root = nullptr;
  m_count = 0;
  m_deletedCount = 0;
  for (Node*& entry : m_dataIndex) entry = boxTreeAdd(entry->box, entry->data);
  relayout();
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::balanceReBuild() {
  BoxTreeNodePool<Node> retired;
  retired.reserve(static_cast<int>(m_dataIndex.size()));
  retired.swap(m_nodes);
  m_root = nullptr;
  m_count = 0;
  m_deletedCount = 0;
  addMidNode(0, static_cast<int>(m_dataIndex.size()) - 1, 0);
  relayout();
  sortList();
}

// Inserts the median of the range by start corner on the axis, then the two
// halves the same way with the next axis. Only the median and the split need
// the order: a half of more than three entries is ordered again before use, so
// a full sort is needed only on small ranges.
template <class Node, class Traits>
void BoxTree<Node, Traits>::addMidNode(int low, int high, int axis) {
  const auto begin = m_dataIndex.begin();
  for (;;) {
    if (high - low > 2) {
      const auto descending = [axis](const Node* a, const Node* b) {
        return Traits::sortKey(a->box, axis) > Traits::sortKey(b->box, axis);
      };
      if (high - low < 16)
        std::sort(begin + low, begin + high + 1, descending);
      else
        std::nth_element(begin + low, begin + (low + high) / 2, begin + high + 1, descending);
    }
    axis = (axis + 1) % 3;
    if (low + 1 >= high) {
      for (int i = low; i <= high; ++i) m_dataIndex[i] = boxTreeAdd(m_dataIndex[i]->box, m_dataIndex[i]->data);
      return;
    }
    const int middle = (low + high) / 2;
    m_dataIndex[middle] = boxTreeAdd(m_dataIndex[middle]->box, m_dataIndex[middle]->data);
    addMidNode(low, middle - 1, axis);
    low = middle + 1;
  }
}

// Depth-first, each node before the subtrees below it. At a start level the
// query's end corner against the node's start corner tells which children
// cannot meet the start condition and which meet it on every axis ("settled");
// at an end level the query's start corner against the node's end corner does
// the same for the end condition. A subtree with both conditions settled is
// reported whole. Children are pruned or settled only on signs beyond the
// tolerance, so the search reports exactly the boxes that meet both
// conditions, whatever the shape of the tree.
template <class Node, class Traits>
void BoxTree<Node, Traits>::collect(const Box& query, bool reportTouching, std::vector<void*>& result) const {
  using Sides = boxtree::ChildSides<Traits>;
  enum : unsigned { kStartLevel = 1, kStartSettled = 2, kEndSettled = 4, kBothSettled = 6 };
  struct Pending {
    const Node* node;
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
  const auto report = [&](const Node* node) {
    if (Traits::kHasTouchingTest && !reportTouching && Traits::touches(query, node->box)) return;
    result.push_back(node->data);
  };

  // Fetching a node while its siblings are searched hides much of the
  // memory latency of a pointer-linked tree.
  const auto push = [&](const Node* child, unsigned state) {
    for (std::size_t line = 0; line < sizeof(Node); line += 64)
      __builtin_prefetch(reinterpret_cast<const char*>(child) + line);
    stack[size].node = child;
    stack[size].state = state;
    ++size;
  };
  const auto present = [](const Node* node) {
    unsigned mask = 0;
    for (int c = 0; c < Traits::kChildCount; ++c) mask |= unsigned(node->children[c] != nullptr) << c;
    return mask;
  };
  push(m_root, kStartLevel);
  while (size > 0) {
    const Pending top = stack[--size];
    makeRoom();
    const Node* node = top.node;
    const bool startLevel = top.state & kStartLevel;
    const unsigned childLevel = startLevel ? 0u : unsigned(kStartLevel);

    if ((top.state & kBothSettled) == kBothSettled) {
      if (!node->deleted) report(node);
      // Children 0 up to the last, so the last is searched first.
      for (unsigned go = present(node); go; go &= go - 1)
        push(node->children[__builtin_ctz(go)], kBothSettled | childLevel);
      continue;
    }

    if (!Traits::mayMeet(query, node->subtreeBox)) continue;
    const unsigned levelSettled = startLevel ? kStartSettled : kEndSettled;
    unsigned skip = 0;
    unsigned settle = 0;
    if (top.state & levelSettled) {
      // Nothing to prune here; the node still has to meet the open condition.
      int sign[Traits::kAxes];
      const bool comparable = Traits::compare(startLevel ? query.max : query.min,
                                              startLevel ? node->box.min : node->box.max, sign);
      if (comparable && !node->deleted &&
          (startLevel ? boxtree::endHolds<Traits>(query, node->box) : boxtree::startHolds<Traits>(query, node->box)))
        report(node);
    } else {
      int sign[Traits::kAxes];
      if (!Traits::compare(startLevel ? query.max : query.min, startLevel ? node->box.min : node->box.max, sign))
        continue;
      bool holds = true;
      settle = Sides::kAll;
      for (int k = 0; k < Traits::kAxes; ++k) {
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
      if (holds && !node->deleted &&
          ((top.state & otherSettled) ||
           (startLevel ? boxtree::endHolds<Traits>(query, node->box) : boxtree::startHolds<Traits>(query, node->box))))
        report(node);
    }
    // Children from the last down to 0, so child 0 is searched first.
    const unsigned keep = top.state & kBothSettled;
    for (unsigned go = present(node) & ~skip; go;) {
      const int c = 31 - __builtin_clz(go);
      go &= ~(1u << c);
      push(node->children[c], keep | ((settle >> c & 1u) ? levelSettled : 0u) | childLevel);
    }
  }
}

}  // namespace tova
