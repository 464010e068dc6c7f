#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/arrangement/detail/SortFew.h"
#include "kora/predicates/Orientation.h"
#include "kora/values/Tolerance.h"

namespace kora {

namespace {

bool SameCurvature(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b)); }

// Directions in counter-clockwise order from −x: the lower half turn (the
// direction of +x included) before the upper one (−x included); within a
// half, by the exact sign of their cross product, so that the order is one
// whatever the rounding. Inline, as the next: every vertex's ends ask them.
int Half(const CVec2d& d) { return d.y > 0 || (d.y == 0 && d.x < 0) ? 1 : 0; }
inline bool Before(const CVec2d& a, const CVec2d& b) {
  const int ha = Half(a), hb = Half(b);
  return ha != hb ? ha < hb : Orientation(CVec2d(), a, b) > 0;
}
// Whether b lies counter-clockwise of a by no more than g_AngleEpsilon.
inline bool JustAfter(const CVec2d& a, const CVec2d& b) {
  const double cross = a.Cross(b);
  return a.Dot(b) > 0 && cross >= 0 && cross <= g_AngleEpsilon * std::sqrt(a.SqLength() * b.SqLength());
}

}  // namespace

// Ends that leave in one direction with one curvature (pieces that meet
// only near this vertex, the tolerance apart at their far ends) in the
// order of their points at the shortest one's length: the one lying
// further left counter-clockwise. False where two of them still cannot be
// told apart.
bool CArrangement::OrderBySide(const CVec2d& at, std::vector<EndKey>::iterator first,
                               std::vector<EndKey>::iterator last) const {
  double length = INFINITY;
  for (auto it = first; it != last; ++it) length = std::min(length, PieceLength(m_edges[it->end.edge].piece));
  const CVec2d dir = first->dir.Normalized();
  for (auto it = first; it != last; ++it) {
    const int piece = m_edges[it->end.edge].piece;
    const CArrPiece& p = m_pieces[piece];
    const CCurve2d& c = InputCurve(p.input);
    const double fromPiece = it->end.atStart ? length : PieceLength(piece) - length;
    const CVec2d q = c.GetPoint(c.ParamAtLength(c.Length(c.StartT(), p.t0) + fromPiece));
    it->side = dir.Cross(q - at);
  }
  std::sort(first, last, [](const EndKey& a, const EndKey& b) { return a.side < b.side; });
  const double apart = 1e-12 * (length + std::fabs(at.x) + std::fabs(at.y));
  for (auto it = first + 1; it != last; ++it)
    if (it->side - (it - 1)->side <= apart) return false;
  return true;
}

// Orders the ends at every vertex counter-clockwise by leaving direction;
// ends leaving in one direction (tangent within g_AngleEpsilon) by curvature,
// the one bending left more lying counter-clockwise.
void CArrangement::MakeStars() {
  // Counted and filled through firstEnd, a whole word: the packed count is
  // written once a vertex.
  for (CArrVertex& v : m_vertices) v.firstEnd = 0;
  for (const CArrEdge& e : m_edges) {
    ++m_vertices[e.v0].firstEnd;
    ++m_vertices[e.v1].firstEnd;
  }
  int first = 0;
  for (CArrVertex& v : m_vertices) {
    const int count = v.firstEnd;
    v.firstEnd = first;
    v.endCount = count;
    v.tied = false;
    first += count;
  }
  m_ends.assign(first, CArrEnd());
  for (int i = 0; i < static_cast<int>(m_edges.size()); ++i) {
    const CArrEdge& e = m_edges[i];
    m_ends[m_vertices[e.v0].firstEnd++] = {i, true};
    m_ends[m_vertices[e.v1].firstEnd++] = {i, false};
  }
  for (CArrVertex& v : m_vertices) v.firstEnd -= v.endCount;
  // A vertex of two ends needs no order.
  std::vector<EndKey> keys;
  for (CArrVertex& v : m_vertices) {
    if (v.endCount < 3) continue;
    keys.clear();
    const int firstEnd = v.firstEnd, lastEnd = firstEnd + v.endCount;
    for (int k = firstEnd; k < lastEnd; ++k) {
      const CArrEnd end = m_ends[k];
      const CArrEdge& e = m_edges[end.edge];
      const CArrPiece& p = m_pieces[e.piece];
      const CCurve2d& c = InputCurve(p.input);
      // A line is read by the rays as the chord between its vertices, which
      // may lie up to the tolerance off its carrier: on a short piece that
      // turns it by far more than the angle between two carriers.
      const CVec2d chord = m_vertices[e.v1].point - m_vertices[e.v0].point;
      const bool line = c.Type() == CCurve2d::kLine && !(chord == CVec2d());
      EndKey key{end, {}, 0, 0};
      if (end.atStart) {
        key.dir = line ? chord : c.GetFirstDer(p.t0);
        key.curvature = line ? 0 : c.GetCurvature(p.t0);
      } else {
        key.dir = -(line ? chord : c.GetFirstDer(p.t1));
        key.curvature = line ? 0 : -c.GetCurvature(p.t1);
      }
      keys.push_back(key);
    }
    SortFew(keys.begin(), keys.end(), [](const EndKey& a, const EndKey& b) { return Before(a.dir, b.dir); });
    for (auto run = keys.begin(); run != keys.end();) {
      auto next = run + 1;
      while (next != keys.end() && JustAfter(run->dir, next->dir)) ++next;
      if (next - run > 1) {
        std::sort(run, next, [](const EndKey& a, const EndKey& b) { return a.curvature < b.curvature; });
        for (auto same = run; same != next;) {
          auto past = same + 1;
          while (past != next && SameCurvature(past->curvature, (past - 1)->curvature)) ++past;
          if (past - same > 1 && !OrderBySide(v.point, same, past)) v.tied = true;
          same = past;
        }
      }
      run = next;
    }
    // Directions just either side of the seam at −x.
    const CVec2d &lowest = keys.front().dir, &highest = keys.back().dir;
    if (Half(lowest) == 0 && Half(highest) == 1 && JustAfter(highest, lowest)) v.tied = true;
    for (std::size_t k = 0; k < keys.size(); ++k) m_ends[firstEnd + k] = keys[k].end;
  }
}

}  // namespace kora
