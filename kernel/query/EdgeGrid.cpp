#include "kora/query/detail/EdgeGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kora/query/detail/RegionEdges.h"

namespace kora {

namespace {

// Incidences of edges with cells per edge that the grid is sized for, past
// the few cells round each edge's ends: long edges get larger cells, whose
// chains are longer by a step of binary search only.
constexpr double kIncidencesPerEdge = 24;
// Chains a cell keeps; further chords are tested one by one.
constexpr int kMaxChains = 4;
// A cell with more edges than this ending in it gets a finer grid of its own.
constexpr int kLooseLimit = 8;
constexpr int kMaxSplit = 8;
// Loops a scanned cell may count at once.
constexpr int kMaxLoops = 16;

// The i-th of m + 1 lines from lo to hi, computed alike by the build and the
// queries.
double SubLine(double lo, double hi, int i, int m) { return i == m ? hi : lo + (hi - lo) * i / m; }

// The cell of x among the lines: the guess corrected by the lines themselves.
int Locate(double x, const double* lines, int cells, int guess) {
  int c = std::clamp(guess, 0, cells - 1);
  while (c > 0 && x < lines[c]) --c;
  while (c < cells - 1 && x > lines[c + 1]) ++c;
  return c;
}

bool BoxesApart(const CVec2d& a, const CVec2d& b, const CVec2d& c, const CVec2d& d) {
  return std::max(a.x, b.x) < std::min(c.x, d.x) || std::min(a.x, b.x) > std::max(c.x, d.x) ||
         std::max(a.y, b.y) < std::min(c.y, d.y) || std::min(a.y, b.y) > std::max(c.y, d.y);
}

}  // namespace

struct CEdgeGrid::Cell {
  CBox2d box;
  // Edges within twice the pad of the box.
  std::vector<int> lines;
  bool arcs = false;
  // Corners whose winding is known (0 bottom left, then counter-clockwise).
  bool known[4] = {true, true, true, true};
  // From Analyse.
  Mode mode = kPlain;
  int corner = 0;
  // The loop of every piece in the box; −1 none, −2 several.
  int loop = -1;
  struct Chord {
    int line;
    bool leftFar;
    // Places of its ends along the border from the corner, and their
    // rounding bounds.
    double s1, s2, e1, e2;
  };
  std::vector<std::vector<Chord>> chains;
  std::vector<int> loose, fringe;
};

CEdgeGrid::CEdgeGrid(const CRegionEdges& region, double tol) : m_region(region) {
  const CBox2d& b = region.Box();
  const double scale = std::fabs(b.min.x) + std::fabs(b.min.y) + std::fabs(b.max.x) + std::fabs(b.max.y);
  // Far above the rounding of coordinates of this size, so that every cell
  // holds whatever could matter to a point in it.
  m_pad = std::max(std::isfinite(tol) ? tol : 0.0, 1e-12 * scale);
  m_slack = 64 * std::numeric_limits<double>::epsilon() * scale;
  CBox2d box = b;
  box.Inflate(2 * m_pad);
  const double extent = std::max(box.Width(), box.Height());
  // Shewchuk's bound for one orientation, with every coordinate difference
  // at most the box's extent.
  m_bound = 6.7e-16 * extent * extent;
  const double edges = static_cast<double>(region.Lines().size() + region.Arcs().size());
  m_grid = CUniformGrid(box, edges);
  // Long edges cross many cells: the grid is coarsened until its lists fit
  // the budget (the part of an edge's cells that grows with its length
  // shrinks as the square root of the cell count).
  double incidences = 0, ends = 0;
  for (const CLineEdge& e : region.Lines()) incidences += m_grid.SegmentCells(e.a, e.b);
  for (const CArcEdge& a : region.Arcs()) incidences += m_grid.BoxCells(a.box);
  ends = 3 * edges;
  const double budget = kIncidencesPerEdge * edges;
  if (incidences > budget + ends) {
    const double shrink = budget / (incidences - ends);
    m_grid = CUniformGrid(box, std::max(1.0, edges * shrink * shrink));
  }
  m_perWidth = 1 / m_grid.CellWidth();
  m_perHeight = 1 / m_grid.CellHeight();
  for (int c = 0; c <= m_grid.Columns(); ++c) m_xs.push_back(SubLine(box.min.x, box.max.x, c, m_grid.Columns()));
  for (int r = 0; r <= m_grid.Rows(); ++r) m_ys.push_back(SubLine(box.min.y, box.max.y, r, m_grid.Rows()));
  Build();
}

int CEdgeGrid::Side(const CVec2d& a, const CVec2d& b, const CVec2d& c) const {
  const double det = (b - a).Cross(c - a);
  if (det > m_bound) return 1;
  if (det < -m_bound) return -1;
  return ExactOrientation(a, b, c);
}

CVec2d CEdgeGrid::Corner(const CBox2d& box, int corner) {
  return {corner == 1 || corner == 2 ? box.max.x : box.min.x, corner >= 2 ? box.max.y : box.min.y};
}

bool CEdgeGrid::Clear(const CVec2d& q, const std::vector<int>& lines) const {
  const auto& all = m_region.Lines();
  return std::none_of(lines.begin(), lines.end(), [&](int i) { return NearSegment(all[i], q, m_pad); });
}

void CEdgeGrid::Analyse(Cell& cell, bool chains) const {
  const auto& all = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  cell.chains.clear();
  cell.loose.clear();
  cell.fringe.clear();
  cell.loop = -1;
  cell.mode = kPlain;
  cell.corner = -1;
  if (cell.arcs) return;
  for (int k = 0; k < 4 && cell.corner < 0; ++k)
    if (cell.known[k] && Clear(Corner(cell.box, k), cell.lines)) cell.corner = k;
  if (cell.corner < 0) return;
  const CBox2d& box = cell.box;
  const double w = box.Width(), h = box.Height(), perimeter = 2 * (w + h);
  // Border places measured counter-clockwise from the bottom left corner.
  const double cornerPlace[4] = {0, w, w + h, 2 * w + h};
  std::vector<Cell::Chord> chords;
  for (int i : cell.lines) {
    const CVec2d a = all[i].a, ab = all[i].b - a;
    const CVec2d lo(std::min(a.x, all[i].b.x), std::min(a.y, all[i].b.y));
    const CVec2d hi(std::max(a.x, all[i].b.x), std::max(a.y, all[i].b.y));
    if (hi.x < box.min.x || lo.x > box.max.x || hi.y < box.min.y || lo.y > box.max.y) {
      cell.fringe.push_back(i);
      continue;
    }
    int side[4];
    bool certain = true, anyLeft = false, anyRight = false;
    for (int k = 0; k < 4; ++k) {
      const double det = ab.Cross(Corner(box, k) - a);
      certain = certain && std::fabs(det) > m_bound;
      side[k] = det > 0 ? 1 : -1;
      anyLeft = anyLeft || det > 0;
      anyRight = anyRight || det < 0;
    }
    if (certain && !(anyLeft && anyRight)) {
      cell.fringe.push_back(i);
      continue;
    }
    cell.loop = cell.loop == -1 || cell.loop == loopOf[i] ? loopOf[i] : -2;
    const auto outside = [&](const CVec2d& v) { return !box.Contains(v); };
    if (!chains || !certain || !outside(a) || !outside(all[i].b)) {
      cell.loose.push_back(i);
      continue;
    }
    // Where the line enters and leaves the box (both ends lie outside it).
    double t0 = 0, t1 = 1;
    int side0 = -1, side1 = -1;
    const double p[4] = {-ab.y, ab.x, ab.y, -ab.x};  // bottom, right, top, left: outward normals · ab
    const double q[4] = {a.y - box.min.y, box.max.x - a.x, box.max.y - a.y, a.x - box.min.x};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0) continue;
      const double t = q[k] / p[k];
      if (p[k] < 0 && t > t0) t0 = t, side0 = k;
      if (p[k] > 0 && t < t1) t1 = t, side1 = k;
    }
    if (side0 < 0 || side1 < 0) {
      cell.loose.push_back(i);
      continue;
    }
    const auto place = [&](double t, int s, double& err) {
      const CVec2d v = a + ab * t;
      const double along = s % 2 == 0 ? ab.x : ab.y, across = s % 2 == 0 ? ab.y : ab.x;
      err = m_slack * (1 + std::fabs(along) / std::fabs(across));
      const double at = s == 0 ? v.x - box.min.x : s == 1 ? w + v.y - box.min.y : s == 2 ? w + h + box.max.x - v.x
                                                                                   : 2 * w + h + box.max.y - v.y;
      double from = at - cornerPlace[cell.corner];
      if (from < 0) from += perimeter;
      return from;
    };
    double e0, e1;
    const double s0 = place(t0, side0, e0), s1 = place(t1, side1, e1);
    if (std::min(s0, s1) <= std::max(e0, e1) || std::max(s0, s1) >= perimeter - std::max(e0, e1)) {
      cell.loose.push_back(i);
      continue;
    }
    chords.push_back(s0 < s1 ? Cell::Chord{i, side[cell.corner] < 0, s0, s1, e0, e1}
                             : Cell::Chord{i, side[cell.corner] < 0, s1, s0, e1, e0});
  }
  if (cell.loop == -2) {
    cell.mode = kScan;
    return;
  }
  cell.mode = kChains;
  // Chords that do not cross nest or lie apart as seen from the corner:
  // each chain holds chords strictly inside the one before, by more than
  // the rounding of their places.
  std::sort(chords.begin(), chords.end(), [](const Cell::Chord& x, const Cell::Chord& y) {
    return x.s1 != y.s1 ? x.s1 < y.s1 : x.s2 > y.s2;
  });
  for (const Cell::Chord& c : chords) {
    auto chain = std::find_if(cell.chains.begin(), cell.chains.end(), [&](const std::vector<Cell::Chord>& ch) {
      const Cell::Chord& last = ch.back();
      return last.s1 + last.e1 + c.e1 < c.s1 && c.s2 + c.e2 + last.e2 < last.s2;
    });
    if (chain != cell.chains.end()) chain->push_back(c);
    else if (static_cast<int>(cell.chains.size()) < kMaxChains) cell.chains.push_back({c});
    else cell.loose.push_back(c.line);
  }
}

void CEdgeGrid::Emit(Cell& cell, Node& node) {
  node.mode = cell.mode;
  node.corner = static_cast<std::uint8_t>(std::max(cell.corner, 0));
  node.begin = static_cast<std::int32_t>(m_items.size());
  if (cell.mode == kChains) {
    m_items.push_back(static_cast<std::int32_t>(cell.chains.size()));
    for (const auto& chain : cell.chains) m_items.push_back(static_cast<std::int32_t>(chain.size()));
    for (const auto& chain : cell.chains) {
      int prefix = 0;
      for (const Cell::Chord& c : chain) {
        prefix += c.leftFar ? 1 : -1;
        m_items.push_back(c.leftFar ? c.line : ~c.line);
        m_items.push_back(prefix);
      }
    }
    for (const std::vector<int>* list : {&cell.loose, &cell.fringe}) {
      m_items.push_back(static_cast<std::int32_t>(list->size()));
      m_items.insert(m_items.end(), list->begin(), list->end());
    }
  } else if (cell.mode == kScan) {
    m_items.push_back(static_cast<std::int32_t>(cell.lines.size()));
    m_items.insert(m_items.end(), cell.lines.begin(), cell.lines.end());
  }
}

bool CEdgeGrid::CrossingCount(const CVec2d& from, const CVec2d& to, const int* lines, int count, int& winding) const {
  const auto& all = m_region.Lines();
  for (int k = 0; k < count; ++k) {
    const CLineEdge& e = all[lines[k]];
    if (BoxesApart(e.a, e.b, from, to)) continue;
    // An end of the segment on the edge's line but off the edge: the
    // segment meets the line there only, so not the edge.
    const int st = Side(e.a, e.b, to), sf = Side(e.a, e.b, from);
    if (st * sf >= 0) continue;
    // The path through a vertex has no count of its own.
    const int sa = Side(from, to, e.a), sb = Side(from, to, e.b);
    if (sa == 0 || sb == 0) return false;
    if (sa == sb) continue;
    winding += st;
  }
  return true;
}

void CEdgeGrid::Build() {
  const auto& lines = m_region.Lines();
  const auto& arcs = m_region.Arcs();
  const auto& loopOf = m_region.LineLoops();
  const auto& arcLoop = m_region.ArcLoops();
  const int columns = m_grid.Columns(), rows = m_grid.Rows(), cellCount = m_grid.CellCount();
  const double slack = 2 * m_pad;
  CCellLists lineLists, arcLists;
  lineLists.Build(cellCount, static_cast<int>(lines.size()),
                  [&](int i, auto&& onCell) { m_grid.VisitSegment(lines[i].a, lines[i].b, slack, onCell); });
  arcLists.Build(cellCount, static_cast<int>(arcs.size()),
                 [&](int i, auto&& onCell) { m_grid.VisitBox(arcs[i].box, slack, onCell); });
  const auto makeCell = [&](int k, Cell& cell) {
    const int c = k % columns, r = k / columns;
    cell.box = CBox2d(CVec2d(m_xs[c], m_ys[r]), CVec2d(m_xs[c + 1], m_ys[r + 1]));
    cell.lines.assign(lineLists.items.begin() + lineLists.start[k], lineLists.items.begin() + lineLists.start[k + 1]);
    cell.arcs = arcLists.start[k + 1] > arcLists.start[k];
  };

  // The corner and loop of every cell, then the windings at those corners
  // by one sweep along each line of the grid: the crossing counts of the
  // rays from two points of a line differ only by the edges between them,
  // which the cells along it list.
  std::vector<std::int8_t> corner(cellCount);
  std::vector<int> cellLoop(cellCount);
  Cell cell;
  for (int k = 0; k < cellCount; ++k) {
    makeCell(k, cell);
    Analyse(cell, false);
    corner[k] = static_cast<std::int8_t>(cell.mode == kPlain ? -1 : cell.corner);
    cellLoop[k] = cell.loop;
  }
  m_nodes.assign(cellCount, Node());
  std::vector<std::vector<LoopWinding>> scanWindings(cellCount);
  const int loopCount = static_cast<int>(m_region.Loops().size());
  std::vector<int> winding(loopCount, 0), active;
  const auto inRegion = [&](int loop, int value) {
    return m_region.InRegion([&](size_t i) { return static_cast<int>(i) == loop ? value : winding[i]; });
  };
  const auto record = [&](int c, int r, int k) {
    if (c < 0 || c >= columns || r < 0 || r >= rows) return;
    const int cellIndex = m_grid.Cell(c, r);
    if (corner[cellIndex] != k) return;
    Node& node = m_nodes[cellIndex];
    const int loop = cellLoop[cellIndex];
    if (loop == -2) {
      for (int l : active)
        if (winding[l] != 0) scanWindings[cellIndex].push_back({l, winding[l]});
      return;
    }
    node.winding = loop >= 0 ? winding[loop] : 0;
    node.inZero = inRegion(loop, 0);
    node.inNonZero = inRegion(loop, 1);
  };
  for (int r = 0; r <= rows; ++r) {
    for (int l : active) winding[l] = 0;
    active.clear();
    const double y = m_ys[r];
    const int below = std::min(r, rows - 1);
    for (int c = 0; c <= columns; ++c) {
      if (c > 0) {
        const int k = m_grid.Cell(c - 1, below);
        const CVec2d from(m_xs[c - 1], y), to(m_xs[c], y);
        const auto change = [&](int loop, int by) {
          if (by == 0) return;
          if (winding[loop] == 0) active.push_back(loop);
          winding[loop] += by;
        };
        for (int i = lineLists.start[k]; i < lineLists.start[k + 1]; ++i) {
          const CLineEdge& e = lines[lineLists.items[i]];
          change(loopOf[lineLists.items[i]], RayCrossing(e.a, e.b, to) - RayCrossing(e.a, e.b, from));
        }
        for (int i = arcLists.start[k]; i < arcLists.start[k + 1]; ++i) {
          const CArcEdge& e = arcs[arcLists.items[i]];
          change(arcLoop[arcLists.items[i]], ArcRayCrossing(e, to) - ArcRayCrossing(e, from));
        }
        active.erase(std::remove_if(active.begin(), active.end(), [&](int l) { return winding[l] == 0; }),
                     active.end());
        std::sort(active.begin(), active.end());
        active.erase(std::unique(active.begin(), active.end()), active.end());
      }
      record(c, r, 0);
      record(c - 1, r, 1);
      record(c - 1, r - 1, 2);
      record(c, r - 1, 3);
    }
  }

  for (int k = 0; k < cellCount; ++k) {
    makeCell(k, cell);
    Analyse(cell, true);
    Node& node = m_nodes[k];
    if (cell.mode == kScan) {
      Emit(cell, node);
      const auto& list = scanWindings[k];
      if (static_cast<int>(list.size()) > kMaxLoops) node.mode = kPlain;
      m_items.push_back(static_cast<std::int32_t>(list.size()));
      for (const LoopWinding& lw : list) {
        m_items.push_back(lw.loop);
        m_items.push_back(lw.winding);
      }
    } else if (cell.mode == kChains && static_cast<int>(cell.loose.size()) > kLooseLimit) {
      Split(cell, k);
    } else {
      Emit(cell, m_nodes[k]);
    }
  }
  m_nodes.shrink_to_fit();
  m_items.shrink_to_fit();
}

// A finer grid over a cell whose edges end in it by the dozen: every piece
// in it belongs to one loop, so the finer cells' windings are the cell's
// own changed by the edges between its corner and theirs.
void CEdgeGrid::Split(Cell& parent, int nodeIndex) {
  const auto& all = m_region.Lines();
  const int m = std::clamp(static_cast<int>(std::ceil(std::sqrt(parent.loose.size() / 8.0))), 2, kMaxSplit);
  const CBox2d& box = parent.box;
  const CVec2d origin = Corner(box, parent.corner);
  const Node head = m_nodes[nodeIndex];
  std::vector<int> windings((m + 1) * (m + 1));
  std::vector<std::uint8_t> known((m + 1) * (m + 1));
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= m; ++i) {
      const CVec2d q(SubLine(box.min.x, box.max.x, i, m), SubLine(box.min.y, box.max.y, j, m));
      int w = head.winding;
      known[j * (m + 1) + i] =
          CrossingCount(origin, q, parent.lines.data(), static_cast<int>(parent.lines.size()), w);
      windings[j * (m + 1) + i] = w;
    }
  const int first = static_cast<int>(m_nodes.size());
  m_nodes.resize(first + m * m);
  Node& node = m_nodes[nodeIndex];
  node.mode = kSplit;
  node.split = static_cast<std::uint16_t>(m);
  node.begin = first;
  Cell cell;
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < m; ++i) {
      cell.box = CBox2d(CVec2d(SubLine(box.min.x, box.max.x, i, m), SubLine(box.min.y, box.max.y, j, m)),
                        CVec2d(SubLine(box.min.x, box.max.x, i + 1, m), SubLine(box.min.y, box.max.y, j + 1, m)));
      CBox2d reach = cell.box;
      reach.Inflate(2 * m_pad);
      cell.lines.clear();
      for (int e : parent.lines)
        if (!BoxesApart(all[e].a, all[e].b, reach.min, reach.max)) cell.lines.push_back(e);
      const int at[4] = {j * (m + 1) + i, j * (m + 1) + i + 1, (j + 1) * (m + 1) + i + 1, (j + 1) * (m + 1) + i};
      for (int k = 0; k < 4; ++k) cell.known[k] = known[at[k]] != 0;
      Analyse(cell, true);
      Node& child = m_nodes[first + j * m + i];
      Emit(cell, child);
      child.winding = cell.mode == kChains ? windings[at[cell.corner]] : 0;
      child.inZero = head.inZero;
      child.inNonZero = head.inNonZero;
      if (cell.mode == kScan) child.mode = kPlain;
    }
}

bool CEdgeGrid::Classify(const CVec2d& p, double tol, ValuePosition& result) const {
  if (!(tol <= m_pad) || !p.IsFinite()) return false;
  const CBox2d& grid = m_grid.Box();
  if (!grid.Contains(p)) {
    result = kPosOutside;
    return true;
  }
  const int columns = m_grid.Columns(), rows = m_grid.Rows();
  const int c = Locate(p.x, m_xs.data(), columns, static_cast<int>((p.x - grid.min.x) * m_perWidth));
  const int r = Locate(p.y, m_ys.data(), rows, static_cast<int>((p.y - grid.min.y) * m_perHeight));
  CBox2d box(CVec2d(m_xs[c], m_ys[r]), CVec2d(m_xs[c + 1], m_ys[r + 1]));
  const Node* node = &m_nodes[m_grid.Cell(c, r)];
  if (node->mode == kSplit) {
    const int m = node->split;
    double xs[2], ys[2];
    const int i = std::clamp(static_cast<int>((p.x - box.min.x) / box.Width() * m), 0, m - 1);
    const int j = std::clamp(static_cast<int>((p.y - box.min.y) / box.Height() * m), 0, m - 1);
    int si = i, sj = j;
    while (si > 0 && p.x < SubLine(box.min.x, box.max.x, si, m)) --si;
    while (si < m - 1 && p.x > SubLine(box.min.x, box.max.x, si + 1, m)) ++si;
    while (sj > 0 && p.y < SubLine(box.min.y, box.max.y, sj, m)) --sj;
    while (sj < m - 1 && p.y > SubLine(box.min.y, box.max.y, sj + 1, m)) ++sj;
    xs[0] = SubLine(box.min.x, box.max.x, si, m);
    xs[1] = SubLine(box.min.x, box.max.x, si + 1, m);
    ys[0] = SubLine(box.min.y, box.max.y, sj, m);
    ys[1] = SubLine(box.min.y, box.max.y, sj + 1, m);
    box = CBox2d(CVec2d(xs[0], ys[0]), CVec2d(xs[1], ys[1]));
    node = &m_nodes[node->begin + sj * m + si];
  }
  if (node->mode == kPlain || !box.Contains(p)) return false;
  const CVec2d corner = Corner(box, node->corner);
  if (node->mode == kScan) return ClassifyScan(p, corner, *node, tol, result);

  const CLineEdge* lines = m_region.Lines().data();
  const std::int32_t* it = m_items.data() + node->begin;
  const int chainCount = *it++;
  const std::int32_t* lengths = it;
  it += chainCount;
  const std::int32_t* chords = it;
  // Within this of p the boundary test is in doubt unless made edge by edge.
  const double band = tol + 2 * m_slack;
  const bool inside = p.x - band >= box.min.x && p.x + band <= box.max.x && p.y - band >= box.min.y &&
                      p.y + band <= box.max.y;
  int winding = node->winding;
  for (int k = 0; k < chainCount; ++k) {
    const std::int32_t* chain = it;
    const int n = lengths[k];
    it += 2 * n;
    // The chords with p on their far side come first.
    int lo = 0;
    for (int span = n; span > 0;) {
      const int half = span / 2, code = chain[2 * (lo + half)];
      const CLineEdge& e = lines[code >= 0 ? code : ~code];
      const int side = Side(e.a, e.b, p);
      if (side == 0) {
        // p on the chord itself: on the boundary, or the plain way.
        if (!OnLine(e.a, e.b, p, tol)) return false;
        result = kPosOnBoundary;
        return true;
      }
      const bool far = (side > 0) == (code >= 0);
      lo = far ? lo + half + 1 : lo;
      span = far ? span - half - 1 : half;
    }
    if (lo > 0) winding += chain[2 * lo - 1];
    // Of a chain, only the chords on either side of p can come within the
    // tolerance of it while the disc round p lies in the cell.
    for (int i = std::max(lo - 1, 0); i < std::min(lo + 1, n) && inside; ++i) {
      const int code = chain[2 * i];
      const CLineEdge& e = lines[code >= 0 ? code : ~code];
      if (!NearSegment(e, p, band)) continue;
      if (!OnLine(e.a, e.b, p, tol)) return false;
      result = kPosOnBoundary;
      return true;
    }
  }
  const std::int32_t* chordsEnd = it;
  const int looseCount = *it++;
  for (const std::int32_t* end = it + looseCount; it != end; ++it) {
    const CLineEdge& e = lines[*it];
    if (OnLine(e.a, e.b, p, tol)) {
      result = kPosOnBoundary;
      return true;
    }
    if (!CrossingCount(corner, p, it, 1, winding)) return false;
  }
  if (!inside) {
    const int fringeCount = *it++;
    for (const std::int32_t* k = chords; k != chordsEnd; k += 2) {
      const CLineEdge& e = lines[*k >= 0 ? *k : ~*k];
      if (OnLine(e.a, e.b, p, tol)) {
        result = kPosOnBoundary;
        return true;
      }
    }
    for (const std::int32_t* end = it + fringeCount; it != end; ++it)
      if (OnLine(lines[*it].a, lines[*it].b, p, tol)) {
        result = kPosOnBoundary;
        return true;
      }
  }
  result = (winding != 0 ? node->inNonZero : node->inZero) ? kPosInside : kPosOutside;
  return true;
}

bool CEdgeGrid::ClassifyScan(const CVec2d& p, const CVec2d& corner, const Node& node, double tol,
                             ValuePosition& result) const {
  const CLineEdge* lines = m_region.Lines().data();
  const auto& loopOf = m_region.LineLoops();
  const std::int32_t* it = m_items.data() + node.begin;
  const int lineCount = *it++;
  const std::int32_t* listed = it;
  it += lineCount;
  LoopWinding local[kMaxLoops];
  int count = *it++;
  for (int k = 0; k < count; ++k) local[k] = {it[2 * k], it[2 * k + 1]};
  for (int k = 0; k < lineCount; ++k) {
    const CLineEdge& e = lines[listed[k]];
    if (OnLine(e.a, e.b, p, tol)) {
      result = kPosOnBoundary;
      return true;
    }
    int delta = 0;
    if (!CrossingCount(corner, p, listed + k, 1, delta)) return false;
    if (delta == 0) continue;
    const int loop = loopOf[listed[k]];
    int i = 0;
    while (i < count && local[i].loop != loop) ++i;
    if (i == count) {
      if (count == kMaxLoops) return false;
      local[count++] = {loop, 0};
    }
    local[i].winding += delta;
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
  return sizeof(*this) + m_nodes.capacity() * sizeof(Node) + m_items.capacity() * sizeof(std::int32_t) +
         (m_xs.capacity() + m_ys.capacity()) * sizeof(double);
}

}  // namespace kora
