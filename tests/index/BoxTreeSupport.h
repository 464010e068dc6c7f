#pragma once
// Helpers that let one test run on both box trees.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tova/BoxTree2d.h"
#include "tova/BoxTree3d.h"

namespace boxtree_test {

inline void* handle(std::uintptr_t i) { return reinterpret_cast<void*>(i); }

// The number of the child of node that holds data, -1 for none.
template <class Node>
int childHolding(const Node& node, const void* data) {
  int c = 0;
  for (const Node* child : node.children) {
    if (child && child->data == data) return c;
    ++c;
  }
  return -1;
}

inline std::vector<void*> sorted(std::vector<void*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Boxes spanning [x0, x1] on x and [lo, hi] on the other axes; queries ask
// with the flag that reports touching boxes, the closest to the 2D rule.
struct Dim2 {
  using Tree = GBoxTree2d;
  using Box = kora::CBox2<double>;
  static Box box(double x0, double x1, double lo = 0, double hi = 1) { return Box(x0, lo, x1, hi); }
  static std::vector<void*> query(const Tree& tree, const Box& b) { return tree.getIntersectantData(b); }
};

struct Dim3 {
  using Tree = GBoxTree3d;
  using Box = kora::CBox3<double>;
  static Box box(double x0, double x1, double lo = 0, double hi = 1) { return Box(x0, lo, lo, x1, hi, hi); }
  static std::vector<void*> query(const Tree& tree, const Box& b) { return tree.getIntersectantData(b, true); }
};

}  // namespace boxtree_test
