#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "tova/BoxTreeNodePool.h"
#include "tova/Export.h"

namespace tova {

template <class Node, class Traits>
class BoxTree;
namespace boxtree {
template <class Node, class Traits>
class SearchTree;
template <int Axes>
struct Thresholds;
struct ChangedHits;
template <class Node, class Traits>
class RecentBoxes;
struct RecentPlace;
// The search slot of a node that the search tree does not hold.
constexpr std::uint32_t kNoSearchSlot = ~std::uint32_t(0);
}  // namespace boxtree

// One stored box of a box tree: the box, the caller's handle, the removal
// mark and the children. Copying copies every field, child pointers included.
template <class Node, class Box, int ChildCount>
class BoxTreeNode {
 public:
  BoxTreeNode(const Box& box_, void* data_) : box(box_), data(data_) {}
  BoxTreeNode(const BoxTreeNode&) = default;
  BoxTreeNode& operator=(const BoxTreeNode&) = default;
  virtual ~BoxTreeNode() = default;

  Box box;
  void* data;  // the caller's handle; never dereferenced, never freed
  bool deleted = false;

 private:
  template <class, class>
  friend class BoxTree;
  template <class, class>
  friend class boxtree::SearchTree;
  // Kept in the padding after the mark, so the fields keep their layout:
  // the node's place in the search tree, or for a node made since, its
  // entry among the recent boxes (with the top bit set) or none.
  std::uint32_t m_searchSlot = boxtree::kNoSearchSlot;

 public:
  Node* children[ChildCount] = {};
};

// The structure shared by the 2D and 3D box trees.
//
// A point tree over the two corners of each box: at even depths (the root is
// depth 0) a node files its children by their start (minimum) corners, at odd
// depths by their end (maximum) corners; Traits says how two corners compare
// and so which child a box goes to. Removal only marks a node; the tree is
// rebuilt from the data index once marked nodes pass a third of all nodes.
//
// The data index holds every live node once, in ascending handle order while
// the tree is sorted (entries sharing a handle together, the latest first),
// in insertion order otherwise. Lookups by handle in unsorted mode scan the
// index, so they stay correct there too, at linear cost.
//
// Queries read a packed search tree over the nodes (see SearchTree), made
// when a query finds the tree changed enough since the last one; until then
// they walk only the paths to the nodes added since and merge what they find
// into the search tree's answer. Both give the same answers in the same
// order. Concurrent queries on an unchanging tree are safe.
template <class Node, class Traits>
class BoxTree {
 public:
  using Box = typename Traits::Box;

  BoxTree();
  // A copy owns nodes of its own: the same shape, marks and index order.
  BoxTree(const BoxTree& other);
  BoxTree& operator=(const BoxTree& other);
  virtual ~BoxTree();

  // Ignores an invalid box (a NaN coordinate makes a box invalid).
  void add(const Box& box, void* data);
  // Removes the first entry with this handle whose box equals box.
  void erase(const Box& box, void* data);
  // Removes every entry with this handle.
  void erase(void* data);
  void clear();
  // The stored boxes of all entries with this handle, in index order.
  std::vector<Box*> find(void* data);
  bool dataIsExist(void* data) const;
  // Nodes in the tree, marked ones included.
  int getCount() const { return m_count; }
  Node* getNodeOfIndex(int position);
  const Node* getNodeOfIndex(int position) const;
  bool getSorted() const { return m_sorted; }
  // Switching sorted mode on sorts the index by handle.
  void setSorted(bool sorted);
  // Rebuilds the tree top-down, each node the box nearest the middle of the
  // boxes filed below it, then sorts the index by handle whatever the mode.
  void balanceReBuild();

 protected:
  // Inserts into the tree only and returns the new node.
  Node* boxTreeAdd(const Box& box, void* data);
  // Files added below the root.
  void rAdd(Node* added);
  void dataIndexAdd(Node* node);
  // On a hit, position is the first entry with the handle; on a miss in
  // sorted mode, where the handle would be inserted.
  bool dataIndexFind(void* data, int& position) const;
  // Position of the first entry with the handle whose box matches, or -1.
  int dataIndexFind(const Box& box, void* data) const;
  void doDelete(int position);
  bool needRebuild() const;
  void rebuild();
  void sortList();
  // Appends the handle of every live node meeting query, each node before
  // the nodes below it; reportTouching is the flag of trees that can leave
  // out boxes that only touch the query.
  void collect(const Box& query, bool reportTouching, std::vector<void*>& result) const;
  // The same answer by walking the nodes; returns the nodes visited.
  std::int64_t walk(const Box& query, bool reportTouching, std::vector<void*>& result) const;

  Node* m_root = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_deletedCount = 0;
  bool m_sorted = true;
  std::vector<Node*> m_dataIndex;

 private:
  using Search = boxtree::SearchTree<Node, Traits>;

  void choosePivot(int low, int high, bool startLevel);
  void startNewTree(BoxTreeNodePool<Node>& retired);
  int nextEntry(void* data, int from) const;
  void reserveIndexSlot();
  void swapContents(BoxTree& other) noexcept;
  // The search tree no longer matches the nodes; changes counts what was
  // added since it did.
  void searchIsStale(std::int64_t changes);
  // Makes the search tree anew if the queries and changes since it was made
  // outweigh the cost; true if it did.
  bool remakeSearch() const;
  void makeSearch() const;
  // Stale queries may read this many nodes or recent boxes per node of the
  // tree before the search tree is made anew.
  static constexpr std::int64_t kWalkedPerRemake = 16;
  // The search tree no longer holds the nodes as they are, or the recent
  // boxes are not all known: queries walk the nodes until it is made again.
  void dropSearchUse() const;
  // Where the box added below at, as its child c, goes in the answers.
  void placeBelow(const Node& at, int c, boxtree::RecentPlace& place, int& digits) const;
  void linkBelow(const Node& at, int c, int depth, boxtree::RecentPlace& place) const;
  void noteRecent(Node& added, const boxtree::RecentPlace& place);
  // Hands the hits among the recent boxes to changed, with the subtrees
  // reported whole that hold them.
  void collectRecent(const Box& query, bool reportTouching, boxtree::ChangedHits& changed) const;
  // The node whose child 2 holds the subtree reported whole that the recent
  // entry goes out in, or null.
  const Node* wholeSubtreeParent(std::uint32_t entry, const Box& query,
                                 const boxtree::Thresholds<Traits::kAxes>& t) const;

  BoxTreeNodePool<Node> m_nodes;  // owns every node reachable from m_root
  // Made lazily by queries, hence mutable. m_searchCurrent tells readers
  // that it matches the nodes; while it does not, m_searchUsable says whether
  // its entries are still those of the nodes that have a slot (no rebuild
  // since), and queries hold m_searchLock, which also serialises making it.
  mutable std::unique_ptr<Search> m_search;
  mutable std::atomic<bool> m_searchCurrent{false};
  mutable bool m_searchUsable = false;
  mutable std::mutex m_searchLock;
  mutable std::int64_t m_changesSinceSearch = 0;
  mutable std::int64_t m_walkedSinceSearch = 0;  // nodes and recent boxes read
  // The boxes added since the search tree was made: while it is usable,
  // every node made since has an entry there.
  mutable std::unique_ptr<boxtree::RecentBoxes<Node, Traits>> m_recent;
};

}  // namespace tova
