#pragma once
#include <algorithm>
#include <functional>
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
    if (spare() == 0) addBlock(std::min(std::max(16, m_capacity), kLargestGrowth));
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

  // Numbers the pool's nodes 0 .. count() - 1 block by block, a dense key for
  // tables indexed by node; a node's number is found by a binary search over
  // the blocks.
  class Numbering {
   public:
    explicit Numbering(const BoxTreeNodePool& pool) {
      m_starts.reserve(pool.m_blocks.size());
      for (const Block& block : pool.m_blocks) {
        m_starts.push_back(Start{block.nodes, m_count});
        m_count += block.used;
      }
      std::sort(m_starts.begin(), m_starts.end(),
                [](const Start& a, const Start& b) { return std::less<const Node*>()(a.nodes, b.nodes); });
    }
    int count() const { return m_count; }
    // node must be one of the pool's.
    int operator()(const Node* node) const {
      const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), node, [](const Node* n, const Start& s) {
        return std::less<const Node*>()(n, s.nodes);
      });
      const Start& start = *(after - 1);
      return start.first + static_cast<int>(node - start.nodes);
    }

   private:
    struct Start {
      const Node* nodes;
      int first;
    };
    std::vector<Start> m_starts;
    int m_count = 0;
  };

  void swap(BoxTreeNodePool& other) noexcept {
    m_blocks.swap(other.m_blocks);
    std::swap(m_capacity, other.m_capacity);
  }

 private:
  // Blocks grow with the pool up to this many nodes, which bounds the room
  // left unused.
  static constexpr int kLargestGrowth = 1024;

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
