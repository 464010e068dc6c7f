#pragma once
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace tova {

// Storage for the nodes of one box tree. A tree frees its nodes only all at
// once (rebuild, clear, destruction), so nodes live in blocks and are
// destroyed together: no allocation per node, no recursion to free a deep
// tree, and nodes made one after another sit side by side in memory.
template <class Node>
class BoxTreeNodePool {
 public:
  BoxTreeNodePool() = default;
  BoxTreeNodePool(const BoxTreeNodePool&) = delete;
  BoxTreeNodePool& operator=(const BoxTreeNodePool&) = delete;
  ~BoxTreeNodePool() { release(); }

  // Makes room for count more nodes in one block, so that the next count
  // calls of make cannot fail.
  void reserve(int count) {
    if (count > 0 && spare() < count) addBlock(count);
  }

  template <class... Args>
  Node* make(Args&&... args) {
    if (spare() == 0) addBlock(std::min(std::max(16, m_capacity), 4096));
    Block& block = m_blocks.back();
    return new (block.nodes + block.used++) Node(std::forward<Args>(args)...);
  }

  // Destroys every node and returns the memory.
  void release() {
    for (Block& block : m_blocks) {
      for (int i = 0; i < block.used; ++i) block.nodes[i].Node::~Node();
      ::operator delete(static_cast<void*>(block.nodes), std::align_val_t(alignof(Node)));
    }
    m_blocks.clear();
    m_capacity = 0;
  }

  void swap(BoxTreeNodePool& other) noexcept {
    m_blocks.swap(other.m_blocks);
    std::swap(m_capacity, other.m_capacity);
  }

 private:
  struct Block {
    Node* nodes;
    int used;
    int capacity;
  };

  int spare() const { return m_blocks.empty() ? 0 : m_blocks.back().capacity - m_blocks.back().used; }

  void addBlock(int capacity) {
    if (m_blocks.size() == m_blocks.capacity()) m_blocks.reserve(2 * m_blocks.size() + 4);
    Node* nodes = static_cast<Node*>(
        ::operator new(sizeof(Node) * static_cast<std::size_t>(capacity), std::align_val_t(alignof(Node))));
    m_blocks.push_back(Block{nodes, 0, capacity});
    m_capacity += capacity;
  }

  std::vector<Block> m_blocks;
  int m_capacity = 0;  // nodes all blocks can hold
};

}  // namespace tova
