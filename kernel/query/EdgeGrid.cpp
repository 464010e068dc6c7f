#include "query/EdgeGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "query/RegionEdges.h"

namespace kora {

namespace {

constexpr int kMaxCellsPerSide = 2048;

double SqDistanceToSegment(const CLineEdge& e, const CVec2d& p) {
  const CVec2d ab = e.b - e.a, ap = p - e.a;
  const double along = ap.Dot(ab), len2 = ab.SqLength();
  if (along <= 0) return ap.SqLength();
  if (along >= len2) return p.SqDistance(e.b);
  const double cross = ab.Cross(ap);
  return cross * cross / len2;
}

}  // namespace

CEdgeGrid::CEdgeGrid(const CRegionEdges& region, double tol) : m_region(region) {
  const CBox2d& b = region.Box();
  const double scale = std::fabs(b.min.x) + std::fabs(b.min.y) + std::fabs(b.max.x) + std::fabs(b.max.y);
  // Far above the rounding of coordinates of this size, so that every cell
  // holds whatever could matter to a point in it.
  m_pad = std::max(std::isfinite(tol) ? tol : 0.0, 1e-12 * scale);
  m_box = b;
  m_box.Inflate(2 * m_pad);
  const double w = m_box.Width(), h = m_box.Height();
  const double cells = 4.0 * std::max<std::size_t>(region.Lines().size(), 1);
  const double aspect = w / h;
  m_nx = std::clamp(static_cast<int>(std::lround(std::sqrt(cells * aspect))), 1, kMaxCellsPerSide);
  m_ny = std::clamp(static_cast<int>(std::lround(cells / m_nx)), 1, kMaxCellsPerSide);
  m_cw = w / m_nx;
  m_ch = h / m_ny;
  Rasterise();
  SweepRows();
}

void CEdgeGrid::Rasterise() {
  const auto& lines = m_region.Lines();
  const int cellCount = m_nx * m_ny;
  m_plain.assign(cellCount, 0);
  const double slack = 2 * m_pad;
  auto column = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - m_box.min.x) / m_cw)), 0, m_nx - 1); };
  auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - m_box.min.y) / m_ch)), 0, m_ny - 1); };

  // Visits the cells an edge passes within slack of: row by row, the x
  // span of the edge over the row's heights.
  auto visit = [&](const CLineEdge& e, auto&& onCell) {
    const double ylo = std::min(e.a.y, e.b.y), yhi = std::max(e.a.y, e.b.y);
    const int r0 = row(ylo - slack), r1 = row(yhi + slack);
    const double dy = e.b.y - e.a.y;
    for (int r = r0; r <= r1; ++r) {
      double xlo = std::min(e.a.x, e.b.x), xhi = std::max(e.a.x, e.b.x);
      if (dy != 0) {
        const double y0 = m_box.min.y + r * m_ch - slack, y1 = m_box.min.y + (r + 1) * m_ch + slack;
        const double t0 = std::clamp((y0 - e.a.y) / dy, 0.0, 1.0), t1 = std::clamp((y1 - e.a.y) / dy, 0.0, 1.0);
        const double x0 = e.a.x + (e.b.x - e.a.x) * t0, x1 = e.a.x + (e.b.x - e.a.x) * t1;
        xlo = std::min(x0, x1);
        xhi = std::max(x0, x1);
      }
      for (int c = column(xlo - slack), c1 = column(xhi + slack); c <= c1; ++c) onCell(CellOf(c, r));
    }
  };

  m_start.assign(cellCount + 1, 0);
  for (const CLineEdge& e : lines) visit(e, [&](int cell) { ++m_start[cell + 1]; });
  for (int k = 0; k < cellCount; ++k) m_start[k + 1] += m_start[k];
  m_edges.resize(m_start[cellCount]);
  std::vector<int> fill(m_start.begin(), m_start.end() - 1);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) visit(lines[i], [&](int cell) { m_edges[fill[cell]++] = i; });

  auto markBox = [&](CBox2d box) {
    box.Inflate(slack);
    for (int r = row(box.min.y), r1 = row(box.max.y); r <= r1; ++r)
      for (int c = column(box.min.x), c1 = column(box.max.x); c <= c1; ++c) m_plain[CellOf(c, r)] = 1;
  };
  for (const CArcEdge& a : m_region.Arcs()) markBox(a.box);
  for (const auto& loop : m_region.Loops())
    if (loop.numeric) markBox(loop.box);
}

void CEdgeGrid::SweepRows() {
  const auto& lines = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  const int loopCount = static_cast<int>(m_region.Loops().size());
  std::vector<int> winding(loopCount, 0);
  std::vector<int> active;  // loops whose winding may be non-zero
  m_windStart.assign(m_nx * m_ny + 1, 0);
  m_windings.clear();
  const double margin2 = m_pad * m_pad;

  // Moves the windings from p to q across the edges of one cell.
  auto step = [&](int cell, const CVec2d& p, const CVec2d& q) {
    for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
      const int e = m_edges[k];
      const int change = RayCrossing(lines[e], q) - RayCrossing(lines[e], p);
      if (change == 0) continue;
      int& w = winding[loopOf[e]];
      if (w == 0) active.push_back(loopOf[e]);
      w += change;
    }
  };

  for (int r = 0; r < m_ny; ++r) {
    const double y = m_box.min.y + (r + 0.5) * m_ch;
    std::fill(winding.begin(), winding.end(), 0);
    active.clear();
    // Left of every edge the windings are 0.
    CVec2d at(m_box.min.x, y);
    for (int c = 0; c < m_nx; ++c) {
      const int cell = CellOf(c, r);
      const CVec2d border(m_box.min.x + c * m_cw, y), centre(m_box.min.x + (c + 0.5) * m_cw, y);
      if (c > 0) step(CellOf(c - 1, r), at, border);
      step(cell, border, centre);
      at = centre;
      for (int k = m_start[cell]; k < m_start[cell + 1] && !m_plain[cell]; ++k)
        if (SqDistanceToSegment(lines[m_edges[k]], centre) <= margin2) m_plain[cell] = 1;
      active.erase(std::remove_if(active.begin(), active.end(), [&](int l) { return winding[l] == 0; }), active.end());
      std::sort(active.begin(), active.end());
      active.erase(std::unique(active.begin(), active.end()), active.end());
      for (int l : active) m_windings.push_back({l, winding[l]});
      m_windStart[cell + 1] = static_cast<int>(m_windings.size());
    }
  }
}

bool CEdgeGrid::Classify(const CVec2d& p, double tol, ValuePosition& result) const {
  if (!(tol <= m_pad)) return false;
  if (!m_box.Contains(p)) {
    result = kPosOutside;
    return true;
  }
  const int c = std::min(static_cast<int>((p.x - m_box.min.x) / m_cw), m_nx - 1);
  const int r = std::min(static_cast<int>((p.y - m_box.min.y) / m_ch), m_ny - 1);
  const int cell = CellOf(c, r);
  if (m_plain[cell]) return false;
  const CVec2d centre(m_box.min.x + (c + 0.5) * m_cw, m_box.min.y + (r + 0.5) * m_ch);
  const CBox2d path(std::min(p.x, centre.x), std::min(p.y, centre.y), std::max(p.x, centre.x), std::max(p.y, centre.y));
  const auto& lines = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();

  constexpr int kMaxLoops = 16;
  LoopWinding local[kMaxLoops];
  int count = 0;
  for (int k = m_windStart[cell]; k < m_windStart[cell + 1]; ++k) {
    if (count == kMaxLoops) return false;
    local[count++] = m_windings[k];
  }
  const double tol2 = tol * tol;
  for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
    const CLineEdge& e = lines[m_edges[k]];
    const double xlo = std::min(e.a.x, e.b.x), xhi = std::max(e.a.x, e.b.x);
    const double ylo = std::min(e.a.y, e.b.y), yhi = std::max(e.a.y, e.b.y);
    if (p.x >= xlo - tol && p.x <= xhi + tol && p.y >= ylo - tol && p.y <= yhi + tol &&
        SqDistanceToSegment(e, p) <= tol2) {
      result = kPosOnBoundary;
      return true;
    }
    if (xhi < path.min.x || xlo > path.max.x || yhi < path.min.y || ylo > path.max.y) continue;
    const int sa = CertainOrientation(centre, p, e.a), sb = CertainOrientation(centre, p, e.b);
    if (sa == 0 || sb == 0) return false;
    if (sa == sb) continue;
    const int sc = CertainOrientation(e.a, e.b, centre), sp = CertainOrientation(e.a, e.b, p);
    if (sc == 0 || sp == 0) return false;
    if (sc == sp) continue;
    const int loop = loopOf[m_edges[k]];
    int i = 0;
    while (i < count && local[i].loop != loop) ++i;
    if (i == count) {
      if (count == kMaxLoops) return false;
      local[count++] = {loop, 0};
    }
    local[i].winding += sp;
  }
  const auto& loops = m_region.Loops();
  bool inside = false;
  for (int i = 0; i < count && !inside; ++i) {
    const int o = local[i].loop;
    if (local[i].winding == 0 || loops[o].outer != o) continue;
    inside = true;
    for (int j = 0; j < count; ++j)
      if (local[j].loop != o && loops[local[j].loop].outer == o && local[j].winding != 0) inside = false;
  }
  result = inside ? kPosInside : kPosOutside;
  return true;
}

std::size_t CEdgeGrid::Bytes() const {
  return sizeof(*this) + m_start.capacity() * sizeof(int) + m_edges.capacity() * sizeof(int) +
         m_windStart.capacity() * sizeof(int) + m_windings.capacity() * sizeof(LoopWinding) + m_plain.capacity();
}

}  // namespace kora
