/*
 * Chains an arrangement's selected edges into closed loops, walking each in the direction its sign
 * gives; selection and the ordering of ends around vertices must be done first.
 */
#include "region/Arrangement.h"

namespace kora {

void CArrangement::Link(std::vector<CArrLoop>& loops) const {
  const int edgeCount = static_cast<int>(m_edges.size());
  std::vector<char> used(edgeCount, 0);
  auto leaves = [&](const CArrEnd& end) {
    const int s = m_edges[end.edge].selected;
    return (s > 0 && end.atStart) || (s < 0 && !end.atStart);
  };
  for (int start = 0; start < edgeCount; ++start) {
    if (!m_edges[start].selected || used[start]) continue;
    CArrLoop loop;
    int e = start;
    bool closed = false;
    for (int step = 0; step <= edgeCount; ++step) {
      used[e] = 1;
      const int dir = m_edges[e].selected;
      loop.edges.emplace_back(e, dir);
      const int v = dir > 0 ? m_edges[e].v1 : m_edges[e].v0;
      const CArrVertex& vx = m_vertices[v];
      const int at = EndIndex(v, e, dir < 0) - vx.firstEnd;
      int next = -1;
      // Clockwise from the arriving edge: the next end before it in counter-clockwise order.
      for (int k = 1; k <= vx.endCount && next < 0; ++k) {
        // Adding endCount keeps the index from going negative: at 1, k 3 and 4 ends give -2, then
        // 2.
        const CArrEnd& end = m_ends[vx.firstEnd + ((at - k) % vx.endCount + vx.endCount) % vx.endCount];
        if (leaves(end)) next = end.edge;
      }
      if (next == start) closed = true;
      if (next < 0 || closed || used[next]) break;
      e = next;
    }
    // A walk that hits a dead end or a used edge is dropped, and its edges stay used.
    if (closed) loops.push_back(std::move(loop));
  }
}

}  // namespace kora
