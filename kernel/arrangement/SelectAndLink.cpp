#include "kora/arrangement/Arrangement.h"

namespace kora {

bool CArrangement::Link(std::vector<CArrLoop>& loops) const {
  const int edgeCount = static_cast<int>(m_edges.size());
  // Half-edges: 2e runs along edge e, 2e + 1 against it.
  auto kept = [&](int edge, int dir) {
    const int s = m_edges[edge].selected;
    return s == CArrEdge::kBothWays || s == dir;
  };
  std::vector<bool> used(2 * edgeCount, false);
  std::vector<int> seen(m_vertices.size(), -1);
  // One walk and one stack serve every loop.
  CArrLoop loop;
  std::vector<std::pair<int, int>> stack;
  bool allClosed = true;
  for (int start = 0; start < 2 * edgeCount; ++start) {
    // Most edges are dropped: both their halves at once.
    if (m_edges[start / 2].selected == 0) {
      start |= 1;
      continue;
    }
    if (used[start] || !kept(start / 2, start % 2 ? -1 : 1)) continue;
    loop.edges.clear();
    int h = start;
    bool closed = false;
    for (int step = 0; step <= 2 * edgeCount; ++step) {
      used[h] = true;
      const int e = h / 2, dir = h % 2 ? -1 : 1;
      loop.edges.emplace_back(e, dir);
      const int v = dir > 0 ? m_edges[e].v1 : m_edges[e].v0;
      const CArrVertex& vx = m_vertices[v];
      const int at = EndIndex(v, e, dir < 0) - vx.firstEnd;
      int next = -1;
      // Clockwise from the arriving edge: the next end before it in
      // counter-clockwise order; last of all the arriving edge itself, turned
      // back, when it is kept both ways and nothing else leaves here.
      for (int k = 1; k <= vx.endCount && next < 0; ++k) {
        const int before = at - k;
        const CArrEnd& end = m_ends[vx.firstEnd + (before < 0 ? before + vx.endCount : before)];
        if (kept(end.edge, end.atStart ? 1 : -1)) next = 2 * end.edge + (end.atStart ? 0 : 1);
      }
      if (next == start) closed = true;
      if (next < 0 || closed || used[next]) break;
      h = next;
    }
    if (closed)
      SplitAtRepeatedVertices(loop, seen, stack, loops);
    else
      allClosed = false;
  }
  return allClosed;
}

// A loop that passes a vertex twice (a hole touching its outer loop, a
// region touching itself from outside) becomes one loop per visit.
void CArrangement::SplitAtRepeatedVertices(const CArrLoop& loop, std::vector<int>& seen,
                                           std::vector<std::pair<int, int>>& stack,
                                           std::vector<CArrLoop>& loops) const {
  stack.clear();
  auto from = [&](const std::pair<int, int>& e) { return e.second > 0 ? m_edges[e.first].v0 : m_edges[e.first].v1; };
  auto cut = [&](int at) {
    CArrLoop part;
    part.edges.assign(stack.begin() + at, stack.end());
    for (const auto& e : part.edges) seen[from(e)] = -1;
    stack.resize(at);
    loops.push_back(std::move(part));
  };
  for (const auto& e : loop.edges) {
    const int u = from(e);
    if (seen[u] >= 0) cut(seen[u]);
    seen[u] = static_cast<int>(stack.size());
    stack.push_back(e);
  }
  cut(0);
}

}  // namespace kora
