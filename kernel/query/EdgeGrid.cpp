#include "kora/query/detail/EdgeGrid.h"

#include <algorithm>
#include <cmath>

#include "kora/query/detail/RegionEdges.h"

namespace kora {

namespace {

constexpr double kCellsPerEdge = 4;
constexpr double kMaxCells = 1 << 20;
constexpr double kMaxIncidencesPerEdge = 64;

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
  const double extent = std::max(w, h);
  // Shewchuk's bound for one orientation, with every coordinate difference
  // at most the box's extent.
  m_bound = 6.7e-16 * extent * extent;
  m_oneLoop = region.Loops().size() == 1;
  const double edges = static_cast<double>(region.Lines().size() + region.Arcs().size());
  const double cells = std::min(kCellsPerEdge * std::max(edges, 1.0), kMaxCells);
  m_nx = std::clamp(static_cast<int>(std::lround(std::sqrt(cells * w / h))), 1, static_cast<int>(kMaxCells));
  m_ny = std::clamp(static_cast<int>(std::lround(cells / m_nx)), 1, static_cast<int>(kMaxCells) / m_nx);
  m_cw = w / m_nx;
  m_ch = h / m_ny;
  m_perWidth = 1 / m_cw;
  m_perHeight = 1 / m_ch;
  // Many long edges would cross most cells: a grid that large is declined
  // before it is built, and its queries go the plain way.
  double incidences = 0;
  for (const CLineEdge& e : region.Lines())
    incidences += (e.yhi - e.ylo) * m_perHeight + std::fabs(e.b.x - e.a.x) * m_perWidth + 3;
  for (const CArcEdge& a : region.Arcs())
    incidences += (a.box.Height() * m_perHeight + 2) * (a.box.Width() * m_perWidth + 2);
  if (!(incidences <= kMaxIncidencesPerEdge * edges + kMaxCells)) return;
  m_usable = true;
  Rasterise();
  SweepRows();
  const int cellCount = m_nx * m_ny;
  m_heads.resize(cellCount + 1);
  for (int k = 0; k <= cellCount; ++k)
    m_heads[k] = {m_start[k], k < cellCount && m_oneLoop ? m_centreWinding[k] : 0, k < cellCount && m_plain[k] != 0};
  std::vector<int>().swap(m_centreWinding);
  std::vector<std::uint8_t>().swap(m_plain);
}

void CEdgeGrid::Rasterise() {
  const auto& lines = m_region.Lines();
  const auto& arcs = m_region.Arcs();
  const int cellCount = m_nx * m_ny;
  m_plain.assign(cellCount, 0);
  const double slack = 2 * m_pad;
  auto column = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - m_box.min.x) / m_cw)), 0, m_nx - 1); };
  auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - m_box.min.y) / m_ch)), 0, m_ny - 1); };

  // Visits the cells an edge passes within slack of: row by row, the x
  // span of the edge over the row's heights.
  auto visitLine = [&](const CLineEdge& e, auto&& onCell) {
    const int r0 = row(e.ylo - slack), r1 = row(e.yhi + slack);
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
  auto visitBox = [&](CBox2d box, auto&& onCell) {
    box.Inflate(slack);
    for (int r = row(box.min.y), r1 = row(box.max.y); r <= r1; ++r)
      for (int c = column(box.min.x), c1 = column(box.max.x); c <= c1; ++c) onCell(CellOf(c, r));
  };
  // Counts per cell, then fills: the lists of all cells in one array.
  auto build = [&](std::vector<int>& start, std::vector<int>& items, int count, auto&& visit) {
    start.assign(cellCount + 1, 0);
    for (int i = 0; i < count; ++i) visit(i, [&](int cell) { ++start[cell + 1]; });
    for (int k = 0; k < cellCount; ++k) start[k + 1] += start[k];
    items.resize(start[cellCount]);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int i = 0; i < count; ++i) visit(i, [&](int cell) { items[fill[cell]++] = i; });
  };
  build(m_start, m_edges, static_cast<int>(lines.size()), [&](int i, auto&& f) { visitLine(lines[i], f); });
  build(m_arcStart, m_arcs, static_cast<int>(arcs.size()), [&](int i, auto&& f) { visitBox(arcs[i].box, f); });
  for (int k = 0; k < cellCount; ++k)
    if (m_arcStart[k + 1] > m_arcStart[k]) m_plain[k] = 1;
}

void CEdgeGrid::SweepRows() {
  const auto& lines = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  const auto& arcs = m_region.Arcs();
  const auto& arcLoop = m_region.ArcLoops();
  const int loopCount = static_cast<int>(m_region.Loops().size());
  const int cellCount = m_nx * m_ny;
  std::vector<int> winding(loopCount, 0);
  std::vector<int> active;  // loops whose winding may be non-zero
  m_centreWinding.assign(m_oneLoop ? cellCount : 0, 0);
  m_windStart.assign(m_oneLoop ? 0 : cellCount + 1, 0);
  m_windings.clear();
  const double margin = m_pad;

  auto change = [&](int loop, int by) {
    if (by == 0) return;
    if (winding[loop] == 0) active.push_back(loop);
    winding[loop] += by;
  };
  // Moves the windings from p to q (same height) across the edges of one
  // cell: the crossing counts of the rays from p and from q differ only by
  // edges between them, and those are in the cells between them.
  auto step = [&](int cell, const CVec2d& p, const CVec2d& q) {
    for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
      const int e = m_edges[k];
      change(loopOf[e], RayCrossing(lines[e].a, lines[e].b, q) - RayCrossing(lines[e].a, lines[e].b, p));
    }
    for (int k = m_arcStart[cell]; k < m_arcStart[cell + 1]; ++k) {
      const int e = m_arcs[k];
      change(arcLoop[e], ArcRayCrossing(arcs[e], q) - ArcRayCrossing(arcs[e], p));
    }
  };

  for (int r = 0; r < m_ny; ++r) {
    const double y = m_box.min.y + (r + 0.5) * m_ch;
    for (int l : active) winding[l] = 0;
    active.clear();
    // Left of every edge the windings are 0.
    CVec2d at(m_box.min.x, y);
    for (int c = 0; c < m_nx; ++c) {
      const int cell = CellOf(c, r);
      const CVec2d border(m_box.min.x + c * m_cw, y), centre(m_box.min.x + (c + 0.5) * m_cw, y);
      if (c > 0) step(CellOf(c - 1, r), at, border);
      step(cell, border, centre);
      at = centre;
      // A centre near an edge has no trustworthy winding.
      for (int k = m_start[cell]; k < m_start[cell + 1] && !m_plain[cell]; ++k)
        if (NearSegment(lines[m_edges[k]], centre, margin)) m_plain[cell] = 1;
      if (m_oneLoop) {
        m_centreWinding[cell] = winding[0];
        continue;
      }
      active.erase(std::remove_if(active.begin(), active.end(), [&](int l) { return winding[l] == 0; }), active.end());
      std::sort(active.begin(), active.end());
      active.erase(std::unique(active.begin(), active.end()), active.end());
      for (int l : active) m_windings.push_back({l, winding[l]});
      m_windStart[cell + 1] = static_cast<int>(m_windings.size());
    }
  }
}

bool CEdgeGrid::Classify(const CVec2d& p, double tol, ValuePosition& result) const {
  if (!m_usable || !(tol <= m_pad)) return false;
  if (!m_box.Contains(p)) {
    result = kPosOutside;
    return true;
  }
  // A point a rounding error from its cell's side may land in the
  // neighbour: the neighbour holds every edge near it as well.
  const int c = std::min(static_cast<int>((p.x - m_box.min.x) * m_perWidth), m_nx - 1);
  const int r = std::min(static_cast<int>((p.y - m_box.min.y) * m_perHeight), m_ny - 1);
  const int cell = CellOf(c, r);
  if (m_heads[cell].plain) return false;
  const CVec2d centre(m_box.min.x + (c + 0.5) * m_cw, m_box.min.y + (r + 0.5) * m_ch);
  if (!m_oneLoop) return ClassifyMany(p, centre, cell, tol, result);

  // The segment from the centre to p, widened by tol: edges beside it
  // neither cross it nor come within tol of p.
  const double xlo = std::min(p.x, centre.x) - tol, xhi = std::max(p.x, centre.x) + tol;
  const double ylo = std::min(p.y, centre.y) - tol, yhi = std::max(p.y, centre.y) + tol;
  const double tol2 = tol * tol, bound = m_bound;
  const CVec2d d = p - centre;
  int winding = m_heads[cell].winding;
  const CLineEdge* lines = m_region.Lines().data();
  for (const int *k = m_edges.data() + m_heads[cell].begin, *end = m_edges.data() + m_heads[cell + 1].begin; k != end;
       ++k) {
    const CLineEdge* e = lines + *k;
    if (e->yhi < ylo || e->ylo > yhi || std::max(e->a.x, e->b.x) < xlo || std::min(e->a.x, e->b.x) > xhi) continue;
    const CVec2d ab = e->b - e->a, ap = p - e->a;
    const double sp = ab.Cross(ap);
    if (sp * sp <= tol2 * ab.SqLength() && NearSegment(ab, ap, sp, p, e->b, tol)) {
      result = kPosOnBoundary;
      return true;
    }
    const double sc = ab.Cross(centre - e->a);
    if (!(std::fabs(sp) > bound && std::fabs(sc) > bound)) return false;
    if ((sp > 0) == (sc > 0)) continue;
    const double sa = d.Cross(e->a - centre), sb = d.Cross(e->b - centre);
    if (!(std::fabs(sa) > bound && std::fabs(sb) > bound)) return false;
    if ((sa > 0) == (sb > 0)) continue;
    winding += sp > 0 ? 1 : -1;
  }
  result = winding != 0 ? kPosInside : kPosOutside;
  return true;
}

bool CEdgeGrid::ClassifyMany(const CVec2d& p, const CVec2d& centre, int cell, double tol, ValuePosition& result) const {
  const double xlo = std::min(p.x, centre.x) - tol, xhi = std::max(p.x, centre.x) + tol;
  const double ylo = std::min(p.y, centre.y) - tol, yhi = std::max(p.y, centre.y) + tol;
  const double tol2 = tol * tol, bound = m_bound;
  const CVec2d d = p - centre;
  const auto& lines = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  constexpr int kMaxLoops = 16;
  LoopWinding local[kMaxLoops];
  int count = 0;
  for (int k = m_windStart[cell]; k < m_windStart[cell + 1]; ++k) {
    if (count == kMaxLoops) return false;
    local[count++] = m_windings[k];
  }
  for (int k = m_start[cell], end = m_start[cell + 1]; k < end; ++k) {
    const CLineEdge& e = lines[m_edges[k]];
    if (e.yhi < ylo || e.ylo > yhi || std::max(e.a.x, e.b.x) < xlo || std::min(e.a.x, e.b.x) > xhi) continue;
    const CVec2d ab = e.b - e.a, ap = p - e.a;
    const double sp = ab.Cross(ap);
    if (sp * sp <= tol2 * ab.SqLength() && NearSegment(ab, ap, sp, p, e.b, tol)) {
      result = kPosOnBoundary;
      return true;
    }
    const double sc = ab.Cross(centre - e.a);
    if (!(std::fabs(sp) > bound && std::fabs(sc) > bound)) return false;
    if ((sp > 0) == (sc > 0)) continue;
    const double sa = d.Cross(e.a - centre), sb = d.Cross(e.b - centre);
    if (!(std::fabs(sa) > bound && std::fabs(sb) > bound)) return false;
    if ((sa > 0) == (sb > 0)) continue;
    const int loop = loopOf[m_edges[k]];
    int i = 0;
    while (i < count && local[i].loop != loop) ++i;
    if (i == count) {
      if (count == kMaxLoops) return false;
      local[count++] = {loop, 0};
    }
    local[i].winding += sp > 0 ? 1 : -1;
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
  return sizeof(*this) + m_heads.capacity() * sizeof(Head) +
         (m_start.capacity() + m_edges.capacity() + m_arcStart.capacity() + m_arcs.capacity() +
                          m_centreWinding.capacity() + m_windStart.capacity()) *
                             sizeof(int) +
         m_windings.capacity() * sizeof(LoopWinding) + m_plain.capacity();
}

}  // namespace kora
