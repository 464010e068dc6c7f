#pragma once
// The members of tova::BoxTree, instantiated once per dimension.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "index/BoxTreeRecent.h"
#include "index/BoxTreeRules.h"
#include "index/BoxTreeSearch.h"
#include "tova/BoxTree.h"

namespace tova {

template <class Node, class Traits>
BoxTree<Node, Traits>::BoxTree() = default;

// The nodes are cloned depth-first, marked ones included, so the copy has
// the same shape, counts and result order.
template <class Node, class Traits>
BoxTree<Node, Traits>::BoxTree(const BoxTree& other)
    : m_count(other.m_count), m_deletedCount(other.m_deletedCount), m_sorted(other.m_sorted) {
  if (!other.m_root) return;
  m_nodes.reserve(other.m_count);
  const typename BoxTreeNodePool<Node>::Numbering numberOf(other.m_nodes);
  std::vector<Node*> copyOf(static_cast<std::size_t>(numberOf.count()));
  struct Pending {
    const Node* source;
    Node** link;  // where the copy goes
  };
  std::vector<Pending> pending{Pending{other.m_root, &m_root}};
  while (!pending.empty()) {
    const Pending p = pending.back();
    pending.pop_back();
    Node* copy = m_nodes.make(*p.source);
    *p.link = copy;
    copyOf[static_cast<std::size_t>(numberOf(p.source))] = copy;
    for (int c = Traits::kChildCount - 1; c >= 0; --c)
      if (p.source->children[c]) pending.push_back(Pending{p.source->children[c], &copy->children[c]});
  }
  m_dataIndex.reserve(other.m_dataIndex.size());
  for (const Node* node : other.m_dataIndex) m_dataIndex.push_back(copyOf[static_cast<std::size_t>(numberOf(node))]);
  searchIsStale(m_count);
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
  const bool current = m_searchCurrent.load();
  m_searchCurrent.store(other.m_searchCurrent.load());
  other.m_searchCurrent.store(current);
  std::swap(m_searchUsable, other.m_searchUsable);
  std::swap(m_changesSinceSearch, other.m_changesSinceSearch);
  std::swap(m_walkedSinceSearch, other.m_walkedSinceSearch);
  m_recent.swap(other.m_recent);
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::add(const Box& box, void* data) {
  if (!box.IsValid()) return;
  reserveIndexSlot();
  dataIndexAdd(boxTreeAdd(box, data));
}

// Growing the index before the node goes into the tree means a failed
// allocation leaves the tree as it was. It grows by a quarter: copying
// pointers is cheap beside inserting, and the room left over stays small.
template <class Node, class Traits>
void BoxTree<Node, Traits>::reserveIndexSlot() {
  const std::size_t size = m_dataIndex.size();
  if (size == m_dataIndex.capacity()) m_dataIndex.reserve(std::max<std::size_t>(16, size + size / 4));
}

template <class Node, class Traits>
Node* BoxTree<Node, Traits>::boxTreeAdd(const Box& box, void* data) {
  Node* node = m_nodes.make(box, data);
  ++m_count;
  if (!m_root)
    m_root = node;
  else
    rAdd(node);
  searchIsStale(1);
  return node;
}

// While the search tree is in use, the new box gets its place in the answers.
template <class Node, class Traits>
void BoxTree<Node, Traits>::rAdd(Node* added) {
  Node* at = m_root;
  boxtree::RecentPlace place{m_searchUsable ? m_search->size() : 0, boxtree::kNoRef, 0, boxtree::kNoRef,
                             boxtree::kNoRef};
  int digits = 0;
  for (int depth = 0;; ++depth) {
    const int c = boxtree::childOf<Traits>(added->box, added->data, at->box, depth);
    if (m_searchUsable) placeBelow(*at, c, place, digits);
    Node*& child = at->children[c];
    if (!child) {
      child = added;
      if (m_searchUsable) {
        linkBelow(*at, c, depth, place);
        noteRecent(*added, place);
      }
      return;
    }
    at = child;
  }
}

// The key is the first node after the box in the walk order that the search
// tree holds: the deepest later sibling on the way that it holds, else the
// end of the search tree.
template <class Node, class Traits>
void BoxTree<Node, Traits>::placeBelow(const Node& at, int c, boxtree::RecentPlace& place, int& digits) const {
  using Recent = boxtree::RecentBoxes<Node, Traits>;
  const std::uint64_t digit = static_cast<std::uint64_t>(c + 1);
  if (at.m_searchSlot < boxtree::kRecentTag) {
    place.holder = at.m_searchSlot;
    place.path = digit << (64 - Recent::kDigitBits);
    digits = 1;
    for (int d = c + 1; d < Traits::kChildCount; ++d) {
      const Node* sibling = at.children[d];
      if (sibling && sibling->m_searchSlot < boxtree::kRecentTag) {
        place.key = sibling->m_searchSlot;
        break;
      }
    }
    return;
  }
  if (digits == Recent::kMostDigits) {
    dropSearchUse();
    return;
  }
  ++digits;
  place.path |= digit << (64 - Recent::kDigitBits * digits);
}

// The links of a box filed as child c of at, as the search tree makes them.
template <class Node, class Traits>
void BoxTree<Node, Traits>::linkBelow(const Node& at, int c, int depth, boxtree::RecentPlace& place) const {
  if (!Traits::kAllModeDescends) return;
  const std::uint32_t ref = at.m_searchSlot;
  const bool held = ref < boxtree::kRecentTag;
  const std::uint32_t start = held ? m_search->startLink(ref) : m_recent->place(ref & ~boxtree::kRecentTag).startLink;
  const std::uint32_t end = held ? m_search->endLink(ref) : m_recent->place(ref & ~boxtree::kRecentTag).endLink;
  const bool startLevel = depth % 2 == 0;
  place.startLink = startLevel && c == 2 ? ref : start;
  place.endLink = !startLevel && c == 0 ? ref : end;
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::noteRecent(Node& added, const boxtree::RecentPlace& place) {
  if (m_recent->size() == boxtree::kRecentTag - 1) {
    dropSearchUse();
    return;
  }
  try {
    added.m_searchSlot = boxtree::kRecentTag | m_recent->add(&added, place);
  } catch (const std::bad_alloc&) {
    dropSearchUse();
  }
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::dropSearchUse() const {
  m_searchUsable = false;
  if (m_recent) m_recent->clear();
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
  if (m_searchUsable && node->m_searchSlot < boxtree::kRecentTag) m_search->markRemoved(node->m_searchSlot);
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
  m_search.reset();
  dropSearchUse();
  searchIsStale(0);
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
  retired.reserve(static_cast<int>(m_dataIndex.size()));
  retired.swap(m_nodes);
  dropSearchUse();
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
}

// Builds the tree top-down: each range of index entries gets as its node the
// entry that choosePivot picks, and the rest of the range is split into the
// children's ranges by the same classification that insertion uses, so the
// tree is the one inserting every node before the boxes below it gives.
// Nodes are made in depth-first order, child 0 first, as the search tree
// lays them out. The search tree is made at once: a balanced rebuild is what
// a caller asks for before querying.
template <class Node, class Traits>
void BoxTree<Node, Traits>::balanceReBuild() {
  constexpr int kChildren = Traits::kChildCount;
  struct Range {
    int low, high;  // entries low .. high - 1
    Node** link;    // where the range's node goes
    int depth;
  };
  const int n = static_cast<int>(m_dataIndex.size());
  std::vector<Node*> filed(static_cast<std::size_t>(n));
  std::vector<unsigned char> childOfEntry(static_cast<std::size_t>(n));
  std::vector<Range> pending;  // disjoint and never empty: at most n
  pending.reserve(static_cast<std::size_t>(n));
  BoxTreeNodePool<Node> retired;
  startNewTree(retired);

  if (n > 0) pending.push_back(Range{0, n, &m_root, 0});
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    choosePivot(range.low, range.high, range.depth % 2 == 0);
    Node* node = m_nodes.make(m_dataIndex[range.low]->box, m_dataIndex[range.low]->data);
    ++m_count;
    m_dataIndex[range.low] = node;
    *range.link = node;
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
      if (start[c] < start[c + 1]) pending.push_back(Range{start[c], start[c + 1], &node->children[c], range.depth + 1});
  }
  sortList();
  searchIsStale(m_count);
  retired.release();
  if (m_root) makeSearch();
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


template <class Node, class Traits>
void BoxTree<Node, Traits>::searchIsStale(std::int64_t changes) {
  m_searchCurrent.store(false, std::memory_order_relaxed);
  m_changesSinceSearch += changes;
}

// Stale queries read the recent boxes (or walk the nodes) until what they
// read, or the boxes added, since the search tree went stale come to a share
// of the tree: making it costs about as much as visiting every node a few
// times over, and a tree that grew by an eighth is better searched anew.
// Adding and querying by turns thus pays a bounded share per query, adding
// everything first pays one making.
template <class Node, class Traits>
bool BoxTree<Node, Traits>::remakeSearch() const {
  const std::int64_t count = m_count;
  if (m_changesSinceSearch * 8 < count && m_walkedSinceSearch < kWalkedPerRemake * count + 2048) return false;
  try {
    makeSearch();
  } catch (const std::bad_alloc&) {
    // The walk needs no memory of its own beyond its buffer.
    m_search.reset();
    dropSearchUse();
    return false;
  }
  return true;
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::makeSearch() const {
  dropSearchUse();
  if (!m_search) m_search = std::make_unique<Search>();
  m_search->build(m_root, m_count);
  if (!m_recent) m_recent = std::make_unique<boxtree::RecentBoxes<Node, Traits>>();
  float low[Traits::kAxes], high[Traits::kAxes];
  m_search->bounds(low, high);
  m_recent->reset(low, high, m_count);
  m_searchUsable = true;
  m_changesSinceSearch = 0;
  m_walkedSinceSearch = 0;
  m_searchCurrent.store(true, std::memory_order_release);
}

template <class Node, class Traits>
void BoxTree<Node, Traits>::collect(const Box& query, bool reportTouching, std::vector<void*>& result) const {
  if (!m_root) return;
  if (!m_searchCurrent.load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(m_searchLock);
    if (!m_searchCurrent.load(std::memory_order_relaxed) && !remakeSearch()) {
      if (!m_searchUsable) {
        m_walkedSinceSearch += walk(query, reportTouching, result);
        return;
      }
      // Used under the lock only.
      thread_local boxtree::ChangedHits changed;
      changed.clear();
      collectRecent(query, reportTouching, changed);
      m_search->collect(query, reportTouching, result, &changed);
      return;
    }
  }
  m_search->collect(query, reportTouching, result);
}

// A subtree reported whole that holds recent boxes goes out from here entire,
// in descending order of children, where its root goes: before the search
// tree's slot of a root that it holds (whose subtree's slots it then passes
// over), else at the recent root's place.
template <class Node, class Traits>
void BoxTree<Node, Traits>::collectRecent(const Box& query, bool reportTouching, boxtree::ChangedHits& changed) const {
  struct Item {
    boxtree::RecentPlace place;
    const Node* node;  // a recent hit, or the root of a subtree reported whole
    bool whole;
    bool held;  // such a root that the search tree holds, at slot place.key
  };
  boxtree::Thresholds<Traits::kAxes> t;
  if (!Traits::searchThresholds(query, t)) return;
  // Used under the lock only.
  thread_local std::vector<std::uint32_t> hits;
  thread_local std::vector<Item> items;
  thread_local std::vector<const Node*> pending;
  hits.clear();
  items.clear();
  m_walkedSinceSearch += m_recent->collect(query, reportTouching, t, hits);
  for (std::uint32_t entry : hits) {
    const Node* parent = Traits::kAllModeDescends ? wholeSubtreeParent(entry, query, t) : nullptr;
    if (!parent) {
      items.push_back(Item{m_recent->place(entry), &m_recent->node(entry), false, false});
      continue;
    }
    const Node* root = parent->children[2];
    if (std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.whole && i.node == root; })) continue;
    const std::uint32_t slot = root->m_searchSlot;
    if (slot < boxtree::kRecentTag)
      items.push_back(Item{boxtree::RecentPlace{slot, 0, 0, 0, 0}, root, true, true});
    else
      items.push_back(Item{m_recent->place(slot & ~boxtree::kRecentTag), root, true, false});
  }
  // A held root goes after the recent boxes just before it in the walk.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.place.key != b.place.key) return a.place.key < b.place.key;
    if (a.held != b.held) return b.held;
    return boxtree::comesBefore(a.place, b.place);
  });
  for (const Item& item : items) {
    const std::uint32_t key = item.place.key;
    if (!item.whole) {
      changed.handles.push_back(item.node->data);
      changed.keys.push_back(key);
      continue;
    }
    if (item.held) {
      changed.skipped.push_back(key);
      changed.skipped.push_back(key + m_search->subtreeSize(key));
    }
    pending.assign(1, item.node);
    while (!pending.empty()) {
      const Node* node = pending.back();
      pending.pop_back();
      ++m_walkedSinceSearch;
      if (!node->deleted) {
        changed.handles.push_back(node->data);
        changed.keys.push_back(key);
      }
      for (const Node* child : node->children)
        if (child) pending.push_back(child);
    }
  }
}

// As the search tree finds such subtrees for its entries (see
// SearchTree::settlerOf), along links that may lead to recent boxes.
template <class Node, class Traits>
const Node* BoxTree<Node, Traits>::wholeSubtreeParent(std::uint32_t entry, const Box& query,
                                                      const boxtree::Thresholds<Traits::kAxes>& t) const {
  constexpr std::uint32_t kTag = boxtree::kRecentTag;
  const auto startOf = [&](std::uint32_t ref) {
    return ref & kTag ? m_recent->place(ref & ~kTag).startLink : m_search->startLink(ref);
  };
  const auto startMet = [&](std::uint32_t ref) {
    return ref & kTag ? boxtree::startHolds<Traits>(query, m_recent->node(ref & ~kTag).box)
                      : m_search->startHoldsAt(ref, query, t);
  };
  std::uint32_t link = m_recent->place(entry).startLink;
  if (link == boxtree::kNoRef || !startMet(link)) return nullptr;
  for (std::uint32_t up = startOf(link); up != boxtree::kNoRef && startMet(up); up = startOf(up)) link = up;
  const std::uint32_t end = link & kTag ? m_recent->place(link & ~kTag).endLink : m_search->endLink(link);
  if (end == boxtree::kNoRef) return nullptr;
  const bool endMet = end & kTag ? boxtree::endHolds<Traits>(query, m_recent->node(end & ~kTag).box)
                                 : m_search->endHoldsAt(end, query, t);
  if (!endMet) return nullptr;
  return link & kTag ? &m_recent->node(link & ~kTag) : m_search->nodeAt(link);
}

// Depth-first, each node before the subtrees below it. At a start level the
// query's end corner against the node's start corner tells which children
// cannot meet the start condition and which meet it on every axis ("settled");
// at an end level the query's start corner against the node's end corner does
// the same for the end condition. A subtree with both conditions settled is
// reported whole. Children are pruned or settled only on signs beyond the
// tolerance, and never below a node that cannot be compared, so the search
// reports exactly the boxes that meet both conditions, whatever the shape of
// the tree.

template <class Node, class Traits>
std::int64_t BoxTree<Node, Traits>::walk(const Box& query, bool reportTouching, std::vector<void*>& result) const {
  using Sides = boxtree::ChildSides<Traits>;
  constexpr int kAxes = Traits::kAxes;
  enum : unsigned { kStartLevel = 1, kStartSettled = 2, kEndSettled = 4, kBothSettled = 6 };
  struct Pending {
    const Node* node;
    unsigned state;
  };
  if (!m_root) return 0;
  // Pending nodes live in a buffer kept per thread, so that a query
  // allocates nothing once warm, at any depth. Nothing called from here
  // searches again, so one buffer per thread is enough.
  thread_local std::vector<Pending> buffer(64);
  std::vector<Pending>& storage = buffer;
  Pending* stack = storage.data();
  std::size_t room = storage.size();
  std::size_t size = 0;
  std::int64_t visited = 0;
  const auto makeRoom = [&] {
    if (room - size >= Traits::kChildCount) return;
    storage.resize(2 * room);
    stack = storage.data();
    room = storage.size();
  };
  const auto report = [&](const Node& node) {
    if (node.deleted) return;
    if (Traits::kHasTouchingTest && !reportTouching && Traits::touches(query, node.box)) return;
    result.push_back(node.data);
  };
  const auto push = [&](const Node* node, unsigned state) {
    __builtin_prefetch(node);
    stack[size++] = Pending{node, state};
  };
  const auto present = [](const Node& node) {
    unsigned mask = 0;
    for (int c = 0; c < Traits::kChildCount; ++c) mask |= unsigned(node.children[c] != nullptr) << c;
    return mask;
  };

  stack[size++] = Pending{m_root, kStartLevel};
  while (size > 0) {
    const Pending top = stack[--size];
    makeRoom();
    ++visited;
    const Node& node = *top.node;
    const bool startLevel = top.state & kStartLevel;
    const unsigned childLevel = startLevel ? 0u : unsigned(kStartLevel);

    if ((top.state & kBothSettled) == kBothSettled) {
      report(node);
      // Children pushed from 0 up are searched from the last down, as the
      // 2D rules order them; 3D searches child 0 first here too.
      for (unsigned go = present(node); go;) {
        const int c = Traits::kAllModeDescends ? __builtin_ctz(go) : 31 - __builtin_clz(go);
        go &= ~(1u << c);
        push(node.children[c], kBothSettled | childLevel);
      }
      continue;
    }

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
        report(node);
    } else if (comparable) {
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
        report(node);
    }
    // A node that cannot be compared (3D, beyond the coordinate limit) is
    // not reported and prunes nothing: the boxes below it are still found.
    // Children from the last down to 0, so child 0 is searched first.
    const unsigned keep = top.state & kBothSettled;
    for (unsigned go = present(node) & ~skip; go;) {
      const int c = 31 - __builtin_clz(go);
      go &= ~(1u << c);
      push(node.children[c], keep | ((settle >> c & 1u) ? levelSettled : 0u) | childLevel);
    }
  }
  return visited;
}

}  // namespace tova
