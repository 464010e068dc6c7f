#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

namespace kora {

namespace {

bool SameCurvature(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b)); }

}  // namespace

// Orders the ends at every vertex counter-clockwise by leaving direction;
// ends leaving in one direction (tangent within g_AngleEpsilon) by curvature,
// the one bending left more lying counter-clockwise.
void CArrangement::MakeStars() {
  for (CArrVertex& v : m_vertices) v.endCount = 0;
  for (const CArrEdge& e : m_edges) {
    ++m_vertices[e.v0].endCount;
    ++m_vertices[e.v1].endCount;
  }
  // A vertex of two ends needs no order.
  std::vector<char> ordered(m_vertices.size());
  for (std::size_t i = 0; i < m_vertices.size(); ++i) ordered[i] = m_vertices[i].endCount > 2;
  int first = 0;
  for (CArrVertex& v : m_vertices) {
    v.firstEnd = first;
    first += v.endCount;
    v.endCount = 0;
    v.tied = false;
  }
  m_ends.assign(first, CArrEnd());
  auto angle = [&](int v, const CVec2d& d) { return ordered[v] ? std::atan2(d.y, d.x) : 0.0; };
  for (int i = 0; i < static_cast<int>(m_edges.size()); ++i) {
    const CArrEdge& e = m_edges[i];
    const CCurve2d& c = *m_pieces[e.piece].curve;
    const CVec2d out = c.StartVt(), in = c.EndVt();
    CArrVertex& v0 = m_vertices[e.v0];
    m_ends[v0.firstEnd + v0.endCount++] = {i, true, angle(e.v0, out), c.StartCurvature()};
    CArrVertex& v1 = m_vertices[e.v1];
    m_ends[v1.firstEnd + v1.endCount++] = {i, false, angle(e.v1, -in), -c.EndCurvature()};
  }
  for (CArrVertex& v : m_vertices) {
    if (v.endCount < 3) continue;
    auto begin = m_ends.begin() + v.firstEnd, end = begin + v.endCount;
    std::sort(begin, end, [](const CArrEnd& a, const CArrEnd& b) { return a.angle < b.angle; });
    for (auto run = begin; run != end;) {
      auto next = run + 1;
      while (next != end && next->angle - run->angle <= g_AngleEpsilon) ++next;
      if (next - run > 1) {
        std::sort(run, next, [](const CArrEnd& a, const CArrEnd& b) { return a.curvature < b.curvature; });
        for (auto it = run + 1; it != next; ++it)
          if (SameCurvature(it->curvature, (it - 1)->curvature)) v.tied = true;
      }
      run = next;
    }
    // Directions just either side of the seam at π.
    if ((end - 1)->angle - begin->angle >= kTwoPi - g_AngleEpsilon) v.tied = true;
  }
}

int CArrangement::EndIndex(int vertex, int edge, bool atStart) const {
  const CArrVertex& v = m_vertices[vertex];
  for (int i = v.firstEnd; i < v.firstEnd + v.endCount; ++i)
    if (m_ends[i].edge == edge && m_ends[i].atStart == atStart) return i;
  return -1;
}

}  // namespace kora
