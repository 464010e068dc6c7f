#pragma once
#include <cstdint>
#include <vector>

#include "tova/BoxTreeNodePool.h"
#include "tova/Export.h"

namespace tova {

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
  Node* children[ChildCount] = {};
};

namespace boxtree {

// What a search reads of a node, packed so that a visit touches one or two
// cache lines: the box, the bounds of its subtree (this box and every box
// filed below it, marked ones included, in floats rounded outwards, so they
// only ever err on the large side) and the children as slots of the same
// array (0 for none: the root, slot 0, is nobody's child).
template <class BoxType, int Axes, int ChildCount>
struct alignas(64) SearchNode {
  using Box = BoxType;
  static constexpr int kAxes = Axes;
  Box box;
  float low[Axes];
  float high[Axes];
  std::uint32_t child[ChildCount];
};

// Read only for a node that meets the query.
struct TOVA_API SearchPayload {
  void* data;
  bool deleted;
};

}  // namespace boxtree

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
template <class Node, class Traits>
class BoxTree {
 public:
  using Box = typename Traits::Box;
  using SearchNode = boxtree::SearchNode<Box, Traits::kAxes, Traits::kChildCount>;

  BoxTree() = default;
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
  // Files the node in search slot added below the root.
  void rAdd(std::uint32_t added);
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
  // Appends the handle of every live node meeting query; reportTouching is
  // the flag of trees that can leave out boxes that only touch the query.
  void collect(const Box& query, bool reportTouching, std::vector<void*>& result) const;

  Node* m_root = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_deletedCount = 0;
  bool m_sorted = true;
  std::vector<Node*> m_dataIndex;

 private:
  void choosePivot(int low, int high, bool startLevel);
  void reserveSearchSlot();
  std::uint32_t appendSearchNode(Node* node);
  std::uint32_t searchSlotOf(const Node* node) const;
  void layOutSearch();
  void startNewTree(BoxTreeNodePool<Node>& retired);
  int nextEntry(void* data, int from) const;
  void reserveIndexSlot();
  void swapContents(BoxTree& other) noexcept;

  BoxTreeNodePool<Node> m_nodes;  // owns every node reachable from m_root
  // The tree again, as searches read it: slot 0 is the root, and the slots
  // are in depth-first order up to m_laidOut; nodes added since then follow
  // in the order they came.
  std::vector<SearchNode> m_search;
  std::vector<boxtree::SearchPayload> m_payload;
  std::vector<Node*> m_nodeAt;  // the node of each slot
  std::size_t m_laidOut = 0;
};

}  // namespace tova
