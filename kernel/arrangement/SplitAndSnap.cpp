#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/arrangement/detail/SortFew.h"
#include "kora/core/detail/ReportError.h"
#include "kora/predicates/detail/UniformGrid.h"

namespace kora {

namespace {

int Root(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// The earlier point stays the root, so a vertex sits on its earliest point.
void Join(std::vector<int>& parent, int a, int b) {
  a = Root(parent, a);
  b = Root(parent, b);
  if (a == b) return;
  if (a < b)
    parent[b] = a;
  else
    parent[a] = b;
}

struct Cell {
  std::int64_t x, y;
  int point;
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : (y != o.y ? y < o.y : point < o.point); }
};

// Joins the points within tol of each other found by a sweep along x: a
// pair within tol lies within it along x. False, leaving the rest to the
// grid, where the sweep meets more than a few points per point (many points
// in one column, a line of crossings along y).
bool JoinBySweep(const std::vector<CVec2d>& points, double tol, std::vector<int>& parent) {
  const int n = static_cast<int>(points.size());
  std::vector<std::pair<double, int>> byX(n);
  for (int i = 0; i < n; ++i) byX[i] = {points[i].x, i};
  std::sort(byX.begin(), byX.end());
  const double sqTol = tol * tol;
  std::size_t budget = 4 * static_cast<std::size_t>(n) + 64;
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n && byX[b].first - byX[a].first <= tol; ++b) {
      if (budget-- == 0) return false;
      if (points[byX[a].second].SqDistance(points[byX[b].second]) <= sqTol) Join(parent, byX[a].second, byX[b].second);
    }
  return true;
}

// The same joins in a grid of tolerance-sized cells, whatever the points' spread.
void JoinInGrid(const std::vector<CVec2d>& points, double tol, std::vector<int>& parent) {
  const int n = static_cast<int>(points.size());
  std::vector<Cell> cells(n);
  for (int i = 0; i < n; ++i)
    cells[i] = {static_cast<std::int64_t>(std::floor(points[i].x / tol)),
                static_cast<std::int64_t>(std::floor(points[i].y / tol)), i};
  std::sort(cells.begin(), cells.end());
  const double sqTol = tol * tol;
  // Cells are visited in order, so the first candidate of each neighbouring
  // column only moves forward.
  std::size_t from[3] = {0, 0, 0};
  for (const Cell& c : cells) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Cell lo{c.x + dx, c.y - 1, -1};
      std::size_t& k = from[dx + 1];
      while (k < cells.size() && cells[k] < lo) ++k;
      for (std::size_t j = k; j < cells.size() && cells[j].x == c.x + dx && cells[j].y <= c.y + 1; ++j)
        if (cells[j].point > c.point && points[cells[j].point].SqDistance(points[c.point]) <= sqTol)
          Join(parent, cells[j].point, c.point);
    }
  }
}

}  // namespace

bool CArrangement::SplitAndSnap(const char* operation) {
  if (m_splits.empty() && !m_inputs.empty()) FindCrossings();
  for (const CVec2d& p : m_points)
    if (!Reaches(p)) {
      if (operation) ReportError(operation, "input not finite or too large for the distance epsilon %g", m_tol);
      return false;
    }
  JoinThinWedges();
  SnapPoints();
  {
    std::vector<std::pair<int, int>> ends;
    MakePieces(ends);
    // The split points have done their work: free them before the edges and
    // stars take their place.
    std::vector<CVec2d>().swap(m_points);
    std::vector<int>().swap(m_endPoints);
    std::vector<int>().swap(m_pointVertex);
    std::vector<Split>().swap(m_splits);
    MakeEdges(ends);
  }
  MakeStars();
  return true;
}

// Points within the tolerance become one vertex (and chains of them too);
// which of them are joined decides the vertices, not the order of the joins.
void CArrangement::SnapPoints() {
  const int n = static_cast<int>(m_points.size());
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  if (!JoinBySweep(m_points, m_tol, parent)) JoinInGrid(m_points, m_tol, parent);
  m_vertices.clear();
  m_vertices.reserve(n);
  m_pointVertex.assign(n, -1);
  for (int i = 0; i < n; ++i) {
    const int r = Root(parent, i);
    if (m_pointVertex[r] < 0) {
      m_pointVertex[r] = static_cast<int>(m_vertices.size());
      CArrVertex v;
      v.point = m_points[r];
      m_vertices.push_back(v);
    }
    m_pointVertex[i] = m_pointVertex[r];
  }
}

void CArrangement::MakePieces(std::vector<std::pair<int, int>>& ends) {
  for (Split& s : m_splits) {
    const CCurve2d& c = *m_inputs[s.input].curve;
    s.t = std::min(std::max(s.t, c.StartT()), c.EndT());
  }
  // Bucket by input, then order each input's few splits along it.
  std::vector<int> start(m_inputs.size() + 1, 0);
  for (const Split& s : m_splits) ++start[s.input + 1];
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<Split> sorted(m_splits.size());
  {
    std::vector<int> at(start.begin(), start.end() - 1);
    for (const Split& s : m_splits) sorted[at[s.input]++] = s;
  }
  for (std::size_t i = 0; i + 1 < start.size(); ++i)
    SortFew(sorted.begin() + start[i], sorted.begin() + start[i + 1],
            [](const Split& a, const Split& b) { return a.t != b.t ? a.t < b.t : a.point < b.point; });
  m_splits.swap(sorted);
  std::vector<Split>().swap(sorted);
  m_pieces.clear();
  // At most one piece between each input's consecutive splits (copies merged away have none).
  // Pieces and edges are numbered within kMaxArrIndex; more would not fit in the memory either.
  if (m_splits.size() > static_cast<std::size_t>(kMaxArrIndex)) throw std::bad_alloc();
  m_pieces.reserve(m_splits.size());
  ends.clear();
  ends.reserve(m_splits.size());
  std::size_t k = 0;
  for (int i = 0; i < InputCount(); ++i) {
    Input& in = m_inputs[i];
    in.firstPiece = static_cast<int>(m_pieces.size());
    const CCurve2d& c = *in.curve;
    const Split* cur = nullptr;
    for (; k < m_splits.size() && m_splits[k].input == i; ++k) {
      const Split& s = m_splits[k];
      if (!cur) {
        cur = &s;
        continue;
      }
      const int v0 = m_pointVertex[cur->point];
      const int v1 = m_pointVertex[s.point];
      // A piece back to its own vertex is kept only when it goes somewhere (a whole circle).
      if (v0 == v1 && c.Length(cur->t, s.t) <= 4 * m_tol) continue;
      // Pieces stay on their input carriers: a vertex may lie up to the tolerance off them.
      if (!(s.t > cur->t)) continue;
      CArrPiece piece;
      piece.input = i;
      piece.t0 = cur->t;
      piece.t1 = s.t;
      m_pieces.push_back(piece);
      ends.emplace_back(v0, v1);
      cur = &s;
    }
    in.pieceCount = static_cast<int>(m_pieces.size()) - in.firstPiece;
  }
}

double CArrangement::PieceLength(int piece) const {
  const CArrPiece& p = m_pieces[piece];
  return InputCurve(p.input).Length(p.t0, p.t1);
}

CBox2d CArrangement::PieceBox(int piece) const {
  const CArrPiece& p = m_pieces[piece];
  const CCurve2d& c = InputCurve(p.input);
  if (c.Type() == CCurve2d::kLine) {
    CBox2d box;
    box.Extend(c.GetPoint(p.t0));
    box.Extend(c.GetPoint(p.t1));
    return box;
  }
  const CRefPtr<CCurve2d> part(c.Clone());
  part->SetRange({p.t0, p.t1});
  return part->Box();
}

// Pieces between the same two vertices whose middles meet are one edge.
// Pieces are bucketed by their lower vertex and ordered by the higher one
// within it, then by their index: edges come in the order of their vertex pairs.
void CArrangement::MakeEdges(const std::vector<std::pair<int, int>>& ends) {
  const int n = static_cast<int>(m_pieces.size());
  CCellLists byLow;
  byLow.Build(static_cast<int>(m_vertices.size()), n,
              [&](int i, auto&& onVertex) { onVertex(std::min(ends[i].first, ends[i].second)); });
  auto high = [&](int i) { return std::max(ends[i].first, ends[i].second); };
  auto middle = [&](int i) {
    const CArrPiece& p = m_pieces[i];
    return InputCurve(p.input).GetPoint(0.5 * (p.t0 + p.t1));
  };
  m_edges.clear();
  m_edges.reserve(n);
  const double sqNear = 9 * m_tol * m_tol;
  for (std::size_t v = 0; v + 1 < byLow.start.size(); ++v) {
    const auto first = byLow.items.begin() + byLow.start[v], last = byLow.items.begin() + byLow.start[v + 1];
    SortFew(first, last, [&](int a, int b) { return high(a) != high(b) ? high(a) < high(b) : a < b; });
    for (auto a = first; a != last;) {
      auto b = a + 1;
      while (b != last && high(*b) == high(*a)) ++b;
      const int firstEdge = static_cast<int>(m_edges.size());
      for (auto k = a; k != b; ++k) {
        const int i = *k;
        CArrPiece& p = m_pieces[i];
        const auto [v0, v1] = ends[i];
        int e = firstEdge;
        // Only pieces sharing both vertices can be one: their middles tell.
        if (e < static_cast<int>(m_edges.size())) {
          const CVec2d at = middle(i);
          while (e < static_cast<int>(m_edges.size()) && middle(m_edges[e].piece).SqDistance(at) > sqNear) ++e;
        }
        if (e == static_cast<int>(m_edges.size())) {
          CArrEdge edge;
          edge.piece = i;
          edge.v0 = v0;
          edge.v1 = v1;
          m_edges.push_back(edge);
        }
        CArrEdge& edge = m_edges[e];
        const CArrPiece& rep = m_pieces[edge.piece];
        if (v0 != v1)
          p.reversed = v0 != edge.v0;
        else
          p.reversed = InputCurve(rep.input).GetFirstDer(0.5 * (rep.t0 + rep.t1))
                           .Dot(InputCurve(p.input).GetFirstDer(0.5 * (p.t0 + p.t1))) < 0;
        p.edge = e;
        const int op = m_inputs[p.input].source.operand == 1 ? 1 : 0;
        edge.delta[op] += (p.reversed ? -1 : 1) * m_inputs[p.input].weight;
      }
      a = b;
    }
  }
}

}  // namespace kora
