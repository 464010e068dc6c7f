#pragma once
#include <cstdint>
#include <vector>

#include "query/PositionCodes.h"
#include "values/Box2.h"
#include "values/Vec2.h"

namespace kora {

class CRegionEdges;

// A uniform grid over the line edges of a packed region, G ≈ 2√N cells a
// side. Each cell lists the edges that come within the build tolerance of it
// and knows the loop windings at its centre, found by one sweep along each
// row. A point is answered from its own cell: the boundary test against the
// cell's edges, and the winding at the centre changed by the edges that the
// segment from the centre to the point crosses. Every orientation on the way
// is checked against its rounding error bound; a doubtful one, a cell that
// holds an arc or a numeric curve, or a centre close to an edge sends the
// query the plain way, so the grid never answers differently from it.
class CEdgeGrid {
 public:
  CEdgeGrid(const CRegionEdges& region, double tol);

  // False when the query must go the plain way (the point is then left alone).
  bool Classify(const CVec2d& p, double tol, ValuePosition& result) const;
  double Tolerance() const { return m_pad; }
  int CellsPerSide() const { return m_nx; }
  // Memory held, in bytes.
  std::size_t Bytes() const;

 private:
  struct LoopWinding {
    int loop;
    int winding;
  };
  int CellOf(int ix, int iy) const { return iy * m_nx + ix; }
  void Rasterise();
  void SweepRows();

  const CRegionEdges& m_region;
  double m_pad;
  CBox2d m_box;
  int m_nx = 1, m_ny = 1;
  double m_cw = 1, m_ch = 1;
  // Edges of cell k: m_edges[m_start[k] .. m_start[k + 1]).
  std::vector<int> m_start;
  std::vector<int> m_edges;
  // Loop windings (non-zero only) at the centre of cell k, the same way.
  std::vector<int> m_windStart;
  std::vector<LoopWinding> m_windings;
  // The cell must be answered the plain way.
  std::vector<std::uint8_t> m_plain;
};

}  // namespace kora
