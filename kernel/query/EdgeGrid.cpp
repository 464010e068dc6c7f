#include "kora/query/detail/EdgeGrid.h"

#include <algorithm>
#include <cmath>

#include "kora/query/detail/RegionEdges.h"

namespace kora {

namespace {

}  // namespace

CEdgeGrid::CEdgeGrid(const CRegionEdges& region, double tol) : m_region(region) {
  const CBox2d& b = region.Box();
  const double scale = std::fabs(b.min.x) + std::fabs(b.min.y) + std::fabs(b.max.x) + std::fabs(b.max.y);
  // Far above the rounding of coordinates of this size, so that every cell
  // holds whatever could matter to a point in it.
  m_pad = std::max(std::isfinite(tol) ? tol : 0.0, 1e-12 * scale);
  CBox2d box = b;
  box.Inflate(2 * m_pad);
  const double extent = std::max(box.Width(), box.Height());
  // Shewchuk's bound for one orientation, with every coordinate difference
  // at most the box's extent.
  m_bound = 6.7e-16 * extent * extent;
  m_oneLoop = region.Loops().size() == 1;
  const double edges = static_cast<double>(region.Lines().size() + region.Arcs().size());
  m_grid = CUniformGrid(box, edges);
  m_perWidth = 1 / m_grid.CellWidth();
  m_perHeight = 1 / m_grid.CellHeight();
  // Many long edges would cross most cells: a grid that large is declined
  // before it is built, and its queries go the plain way.
  double incidences = 0;
  for (const CLineEdge& e : region.Lines()) incidences += m_grid.SegmentCells(e.a, e.b);
  for (const CArcEdge& a : region.Arcs()) incidences += m_grid.BoxCells(a.box);
  if (!CUniformGrid::Affordable(incidences, edges)) return;
  m_usable = true;
  Rasterise();
  SweepRows();
  const int cellCount = m_grid.CellCount();
  m_heads.resize(cellCount + 1);
  for (int k = 0; k <= cellCount; ++k)
    m_heads[k] = {m_lines.start[k], k < cellCount && m_oneLoop ? m_centreWinding[k] : 0,
                  k < cellCount && m_plain[k] != 0};
  std::vector<int>().swap(m_centreWinding);
  std::vector<std::uint8_t>().swap(m_plain);
}

// Lists per cell the edges that pass within twice the pad of it: a line
// along its own course, an arc by its box.
void CEdgeGrid::Rasterise() {
  const auto& lines = m_region.Lines();
  const auto& arcs = m_region.Arcs();
  const int cellCount = m_grid.CellCount();
  const double slack = 2 * m_pad;
  m_lines.Build(cellCount, static_cast<int>(lines.size()),
                [&](int i, auto&& onCell) { m_grid.VisitSegment(lines[i].a, lines[i].b, slack, onCell); });
  m_arcs.Build(cellCount, static_cast<int>(arcs.size()),
               [&](int i, auto&& onCell) { m_grid.VisitBox(arcs[i].box, slack, onCell); });
  m_plain.assign(cellCount, 0);
  for (int k = 0; k < cellCount; ++k)
    if (m_arcs.start[k + 1] > m_arcs.start[k]) m_plain[k] = 1;
}

void CEdgeGrid::SweepRows() {
  const auto& lines = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  const auto& arcs = m_region.Arcs();
  const auto& arcLoop = m_region.ArcLoops();
  const int loopCount = static_cast<int>(m_region.Loops().size());
  const int cellCount = m_grid.CellCount();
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
    for (int k = m_lines.start[cell]; k < m_lines.start[cell + 1]; ++k) {
      const int e = m_lines.items[k];
      change(loopOf[e], RayCrossing(lines[e].a, lines[e].b, q) - RayCrossing(lines[e].a, lines[e].b, p));
    }
    for (int k = m_arcs.start[cell]; k < m_arcs.start[cell + 1]; ++k) {
      const int e = m_arcs.items[k];
      change(arcLoop[e], ArcRayCrossing(arcs[e], q) - ArcRayCrossing(arcs[e], p));
    }
  };

  const CBox2d& box = m_grid.Box();
  const double cw = m_grid.CellWidth(), ch = m_grid.CellHeight();
  for (int r = 0; r < m_grid.Rows(); ++r) {
    const double y = box.min.y + (r + 0.5) * ch;
    for (int l : active) winding[l] = 0;
    active.clear();
    // Left of every edge the windings are 0.
    CVec2d at(box.min.x, y);
    for (int c = 0; c < m_grid.Columns(); ++c) {
      const int cell = m_grid.Cell(c, r);
      const CVec2d border(box.min.x + c * cw, y), centre(box.min.x + (c + 0.5) * cw, y);
      if (c > 0) step(m_grid.Cell(c - 1, r), at, border);
      step(cell, border, centre);
      at = centre;
      // A centre near an edge has no trustworthy winding.
      for (int k = m_lines.start[cell]; k < m_lines.start[cell + 1] && !m_plain[cell]; ++k)
        if (NearSegment(lines[m_lines.items[k]], centre, margin)) m_plain[cell] = 1;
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
  const CBox2d& box = m_grid.Box();
  if (!box.Contains(p)) {
    result = kPosOutside;
    return true;
  }
  // A point a rounding error from its cell's side may land in the
  // neighbour: the neighbour holds every edge near it as well.
  const int c = std::min(static_cast<int>((p.x - box.min.x) * m_perWidth), m_grid.Columns() - 1);
  const int r = std::min(static_cast<int>((p.y - box.min.y) * m_perHeight), m_grid.Rows() - 1);
  const int cell = m_grid.Cell(c, r);
  if (m_heads[cell].plain) return false;
  const CVec2d centre(box.min.x + (c + 0.5) * m_grid.CellWidth(), box.min.y + (r + 0.5) * m_grid.CellHeight());
  if (!m_oneLoop) return ClassifyMany(p, centre, cell, tol, result);

  // The segment from the centre to p, widened by tol: edges beside it
  // neither cross it nor come within tol of p.
  const double xlo = std::min(p.x, centre.x) - tol, xhi = std::max(p.x, centre.x) + tol;
  const double ylo = std::min(p.y, centre.y) - tol, yhi = std::max(p.y, centre.y) + tol;
  const double tol2 = tol * tol, bound = m_bound;
  const CVec2d d = p - centre;
  int winding = m_heads[cell].winding;
  const CLineEdge* lines = m_region.Lines().data();
  const int* items = m_lines.items.data();
  for (const int *k = items + m_heads[cell].begin, *end = items + m_heads[cell + 1].begin; k != end; ++k) {
    const CLineEdge* e = lines + *k;
    if (std::max(e->a.y, e->b.y) < ylo || std::min(e->a.y, e->b.y) > yhi || std::max(e->a.x, e->b.x) < xlo || std::min(e->a.x, e->b.x) > xhi) continue;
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
  for (int k = m_lines.start[cell], end = m_lines.start[cell + 1]; k < end; ++k) {
    const CLineEdge& e = lines[m_lines.items[k]];
    if (std::max(e.a.y, e.b.y) < ylo || std::min(e.a.y, e.b.y) > yhi || std::max(e.a.x, e.b.x) < xlo || std::min(e.a.x, e.b.x) > xhi) continue;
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
    const int loop = loopOf[m_lines.items[k]];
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
         (m_lines.start.capacity() + m_lines.items.capacity() + m_arcs.start.capacity() + m_arcs.items.capacity() +
                          m_centreWinding.capacity() + m_windStart.capacity()) *
                             sizeof(int) +
         m_windings.capacity() * sizeof(LoopWinding) + m_plain.capacity();
}

}  // namespace kora
