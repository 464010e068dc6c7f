#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

// Lists of items by cell in one array: cell k holds items[start[k] ..
// start[k + 1]), in increasing order. visit(i, onCell) calls onCell(cell)
// for every cell of item i; it runs once per item, its pairs then counted
// into place (a visit costs more than reading a pair back). expected: about
// how many pairs there are, if known.
struct CCellLists {
  std::vector<int> start;
  std::vector<int> items;

  template <class Visit>
  void Build(int cellCount, int itemCount, Visit&& visit, std::size_t expected = 0) {
    std::vector<int> cells, of;
    cells.reserve(expected);
    of.reserve(expected);
    for (int i = 0; i < itemCount; ++i)
      visit(i, [&](int cell) {
        cells.push_back(cell);
        of.push_back(i);
      });
    start.assign(cellCount + 1, 0);
    for (int cell : cells) ++start[cell + 1];
    for (int k = 0; k < cellCount; ++k) start[k + 1] += start[k];
    items.resize(cells.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < cells.size(); ++k) items[fill[cells[k]]++] = of[k];
  }
};

// A uniform grid over a box for a number of items: about four cells per
// item (at most 2^20), as near square as the box allows, and the cells that
// a segment or a box passes within a slack of. A segment is followed row by
// row, so that long slanted edges fill the cells along them only. The box
// must be finite with both sides positive.
class CUniformGrid {
 public:
  static constexpr double kMaxCells = 1 << 20;

  CUniformGrid() = default;
  CUniformGrid(const CBox2d& box, double items) : m_box(box) {
    const double w = box.Width(), h = box.Height();
    const double cells = std::min(4 * std::max(items, 1.0), kMaxCells);
    m_nx = std::clamp(static_cast<int>(std::lround(std::sqrt(cells * w / h))), 1, static_cast<int>(kMaxCells));
    m_ny = std::clamp(static_cast<int>(std::lround(cells / m_nx)), 1, static_cast<int>(kMaxCells) / m_nx);
    m_cw = w / m_nx;
    m_ch = h / m_ny;
  }

  const CBox2d& Box() const { return m_box; }
  int Columns() const { return m_nx; }
  int Rows() const { return m_ny; }
  int CellCount() const { return m_nx * m_ny; }
  double CellWidth() const { return m_cw; }
  double CellHeight() const { return m_ch; }
  int Cell(int column, int row) const { return row * m_nx + column; }
  int Column(double x) const {
    return std::clamp(static_cast<int>(std::floor((x - m_box.min.x) / m_cw)), 0, m_nx - 1);
  }
  int Row(double y) const { return std::clamp(static_cast<int>(std::floor((y - m_box.min.y) / m_ch)), 0, m_ny - 1); }

  // About how many cells a segment or a box spreads over; a grid whose items
  // spread over more than Affordable allows (long edges by the thousand)
  // costs more than it saves.
  double SegmentCells(const CVec2d& a, const CVec2d& b) const {
    return std::fabs(b.y - a.y) / m_ch + std::fabs(b.x - a.x) / m_cw + 3;
  }
  double BoxCells(const CBox2d& b) const { return (b.Height() / m_ch + 2) * (b.Width() / m_cw + 2); }
  static bool Affordable(double cellsVisited, double items) { return cellsVisited <= 64 * items + kMaxCells; }

  template <class OnCell>
  void VisitSegment(const CVec2d& a, const CVec2d& b, double slack, OnCell&& onCell) const {
    const double dy = b.y - a.y;
    for (int r = Row(std::min(a.y, b.y) - slack), r1 = Row(std::max(a.y, b.y) + slack); r <= r1; ++r) {
      double xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
      if (dy != 0) {
        const double y0 = m_box.min.y + r * m_ch - slack, y1 = m_box.min.y + (r + 1) * m_ch + slack;
        const double t0 = std::clamp((y0 - a.y) / dy, 0.0, 1.0), t1 = std::clamp((y1 - a.y) / dy, 0.0, 1.0);
        const double x0 = a.x + (b.x - a.x) * t0, x1 = a.x + (b.x - a.x) * t1;
        xlo = std::min(x0, x1);
        xhi = std::max(x0, x1);
      }
      for (int c = Column(xlo - slack), c1 = Column(xhi + slack); c <= c1; ++c) onCell(Cell(c, r));
    }
  }

  template <class OnCell>
  void VisitBox(const CBox2d& box, double slack, OnCell&& onCell) const {
    for (int r = Row(box.min.y - slack), r1 = Row(box.max.y + slack); r <= r1; ++r)
      for (int c = Column(box.min.x - slack), c1 = Column(box.max.x + slack); c <= c1; ++c) onCell(Cell(c, r));
  }

 private:
  CBox2d m_box;
  int m_nx = 1, m_ny = 1;
  double m_cw = 1, m_ch = 1;
};

}  // namespace kora
