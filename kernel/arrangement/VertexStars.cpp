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

// Ends that leave in one direction with one curvature (pieces that meet
// only near this vertex, the tolerance apart at their far ends) in the
// order of their points at the shortest one's length: the one lying
// further left counter-clockwise. False where two of them still cannot be
// told apart.
bool CArrangement::OrderBySide(const CVec2d& at, std::vector<CArrEnd>::iterator first,
                               std::vector<CArrEnd>::iterator last) const {
  double length = INFINITY;
  for (auto it = first; it != last; ++it) length = std::min(length, m_pieces[m_edges[it->edge].piece].curve->Length());
  const CCurve2d& lead = *m_pieces[m_edges[first->edge].piece].curve;
  const CVec2d dir = first->atStart ? lead.StartVt() : -lead.EndVt();
  for (auto it = first; it != last; ++it) {
    const CCurve2d& c = *m_pieces[m_edges[it->edge].piece].curve;
    const CVec2d p = c.GetPoint(c.ParamAtLength(it->atStart ? length : c.Length() - length));
    it->side = dir.Cross(p - at);
  }
  std::sort(first, last, [](const CArrEnd& a, const CArrEnd& b) { return a.side < b.side; });
  const double apart = 1e-12 * (length + std::fabs(at.x) + std::fabs(at.y));
  for (auto it = first + 1; it != last; ++it)
    if (it->side - (it - 1)->side <= apart) return false;
  return true;
}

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
    CVec2d out = c.StartVt(), in = c.EndVt();
    // A line is read by the rays as the chord between its vertices, which
    // may lie up to the tolerance off its carrier: on a short piece that
    // turns it by far more than the angle between two carriers.
    const CVec2d chord = m_vertices[e.v1].point - m_vertices[e.v0].point;
    if (c.Type() == CCurve2d::kLine && !(chord == CVec2d())) out = in = chord;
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
        for (auto same = run; same != next;) {
          auto past = same + 1;
          while (past != next && SameCurvature(past->curvature, (past - 1)->curvature)) ++past;
          if (past - same > 1 && !OrderBySide(v.point, same, past)) v.tied = true;
          same = past;
        }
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
