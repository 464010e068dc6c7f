#pragma once
#include <cstdint>
#include <vector>

#include "kora/predicates/detail/UniformGrid.h"
#include "kora/query/PositionCodes.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

class CRegionEdges;

// A uniform grid over the edges of a packed region, about 4 cells per edge
// (G ≈ 2√N a side). Each cell lists the edges that come within the build tolerance of it
// and knows the loop windings at its centre, found by one sweep along each
// row. A point is answered from its own cell: the boundary test against the
// cell's edges, and the winding at the centre changed by the edges that the
// segment from the centre to the point crosses. Every orientation on the way
// is checked against its rounding error bound; a doubtful one, a cell that
// holds an arc, or a centre close to an edge sends the query the plain way,
// so the grid never answers differently from it. A region with ellipses or
// splines gets no grid (every cell would go the plain way), and one whose
// edges would cross too many cells (long edges by the thousand) a grid that
// declines every query.
class CEdgeGrid {
 public:
  CEdgeGrid(const CRegionEdges& region, double tol);

  // False when the query must go the plain way (the point is then left alone).
  bool Classify(const CVec2d& p, double tol, ValuePosition& result) const;
  double Tolerance() const { return m_pad; }
  int CellsPerSide() const { return m_grid.Columns(); }
  // Memory held, in bytes.
  std::size_t Bytes() const;

 private:
  struct LoopWinding {
    int loop;
    int winding;
  };
  void Rasterise();
  void SweepRows();
  // Where a query starts: the cell's edges and its centre's winding.
  struct Head {
    int begin;
    int winding;
    // The cell must be answered the plain way.
    bool plain;
  };
  std::vector<Head> m_heads;

  bool ClassifyMany(const CVec2d& p, const CVec2d& centre, int cell, double tol, ValuePosition& result) const;

  const CRegionEdges& m_region;
  double m_pad;
  bool m_usable = false;
  // Bounds the rounding error of any orientation of points in the box.
  double m_bound = 0;
  bool m_oneLoop = true;
  CUniformGrid m_grid;
  double m_perWidth = 1, m_perHeight = 1;
  // The region's lines near each cell.
  CCellLists m_lines;
  // Arcs near each cell: they take part in the row sweep, and their cells
  // go the plain way.
  CCellLists m_arcs;
  // Windings at the centre of cell k: for a region of one loop directly,
  // else the non-zero ones by loop, the same way as the edges.
  std::vector<int> m_centreWinding;
  std::vector<int> m_windStart;
  std::vector<LoopWinding> m_windings;
  // Cells to be answered the plain way, while building.
  std::vector<std::uint8_t> m_plain;
};

}  // namespace kora
