#pragma once
#include <cstdint>
#include <vector>

#include "kora/predicates/detail/UniformGrid.h"
#include "kora/query/PositionCodes.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

class CRegionEdges;
struct GuideFrame;

// The point index of a packed region: a uniform grid over its edges whose
// cells know the winding at one of their corners. A line that crosses a
// cell from side to side (a chord) splits it; chords that do not cross
// each other nest as seen from the corner, so that a cell keeps them in a
// few chains, outermost first, and a query finds the chords between the
// corner and the point by a search in each chain that starts at the chord
// a guide guesses and gallops outwards. Two edges meeting at a vertex inside the
// cell (a pocket) are told by their two lines, found by a guide too. Other
// edges that end in a cell are tested one by one; a cell holding many is
// split once more into a finer grid of its own. The grid is sized so that
// its cell lists stay within a budget of incidences per edge, however long
// the edges.
//
// Chords and pockets are searched as float lines, each answer checked
// against a bound of its rounding and taken from the exact orientation of
// the edge where the bound does not decide it; every orientation on the way
// is checked against a rounding bound for the grid's whole extent, every
// chord's place in its chain against the rounding of its ends, and the
// boundary test is the plain path's own edge by edge; a doubtful case, a
// cell holding an arc or the pieces of two loops with other edges ending in
// it, or a query tolerance larger than the build tolerance sends the query
// the plain way, so the index never answers differently from it. A region
// with ellipses or splines gets no index.
class CEdgeGrid {
 public:
  CEdgeGrid(const CRegionEdges& region, double tol);

  // False when the query must go the plain way (result is then left alone).
  bool Classify(const CVec2d& p, double tol, ValuePosition& result) const;
  // Memory held, in bytes.
  std::size_t Bytes() const;
  // The x of the cells' sides, left to right, and the y, bottom to top.
  const std::vector<double>& ColumnSides() const { return m_xs; }
  const std::vector<double>& RowSides() const { return m_ys; }

 private:
  enum Mode : std::uint8_t { kChains, kScan, kPlain, kSplit };
  enum Flag : std::uint8_t { kInZero = 1, kInNonZero = 2, kLoose = 4, kPockets = 8 };
  // A cell: its corner's winding, where its lists start in m_items and its
  // chains in m_heads; a split cell's finer cells start at node begin.
  struct Node {
    std::int32_t begin = 0;
    std::int32_t heads = 0;
    std::int32_t winding = 0;
    Mode mode = kPlain;
    std::uint8_t corner = 0;
    // Chains held; of a split cell, the side of its finer grid.
    std::uint8_t chains = 0;
    // kInZero / kInNonZero: inside when the winding of the cell's loop is
    // 0 / is not 0; kLoose: edges end in the cell; kPockets: pockets follow
    // the chains' heads.
    std::uint8_t flags = 0;
  };
  // A chord as a·x + b·y + c over the offsets from its cell's corner, (a, b)
  // of unit length, positive on the side away from the corner; and the
  // winding change once a point lies beyond it and every chord before it.
  struct Chord {
    float a, b, c;
    std::int32_t prefix;
  };
  // A chain (its chords from m_chords, their edges from m_codes, ~edge when
  // the far side is the edge's right) or a cell's pockets (from m_wedges),
  // with a guide: a coordinate across the cell's lines in which the chords
  // come in their order, and a first guess of an item from it. err bounds
  // the rounding of a line's value at a point of the cell.
  struct Head {
    // The guide's coordinate (see GuideFrame in the source) and its table of
    // guesses: bins of 1 / perBin from u0, each giving the first item whose
    // place in u lies in it or beyond (m_guesses from table).
    float ax, ay, gx, gy, hx, hy, w, u0, perBin, err;
    std::int32_t chords, count, table, bins;
    // Pockets: the first this many are found by the guide, the others
    // tested at every point; the widest range in u of those found.
    std::int32_t guided = 0;
    float span = 0;
    // Pockets: a second coordinate k·r along the guide's lines, and the
    // ranges of it that the guided and the other pockets' far parts hold
    // (widened as their ranges in u): a point outside one needs none of
    // those pockets.
    float kx = 0, ky = 0, guidedFrom = 0, guidedTo = 0, othersFrom = 0, othersTo = 0;
  };
  // A pocket: the lines of its two edges as a chord's, and its first edge
  // (the second follows it) times 2, plus 1 when the far side is where both
  // lines have it (else either), ~ of that when the far side is the edges'
  // right. Where the range of the guide's coordinate that its far part holds
  // starts is kept apart (m_starts), so that the search over those reads
  // one or two cache lines.
  struct Wedge {
    float lines[2][3];
    std::int32_t code;
  };
  // A cell under construction: its box, its lists, the corner chosen.
  struct Cell;
  struct LoopWinding {
    int loop;
    int winding;
  };

  // incidences: about how many the cell lists hold.
  void Build(double incidences);
  // Chooses the cell's corner and sorts its edges into chords (in chains),
  // pockets, other edges ending in it and edges beside it.
  void Analyse(Cell& cell) const;
  // Where a segment meets a cell's border: its parameter, the side (0
  // bottom, then counter-clockwise; −1 none) and the rounding bound.
  struct Cut {
    double t;
    int side;
    double err;
  };
  Cut Crossing(const CBox2d& box, const CVec2d& a, const CVec2d& ab, bool entering) const;
  // Pairs the edges ending in the cell into pockets where it can.
  void FindPockets(Cell& cell) const;
  // Whether q is farther than the pad from every edge listed.
  bool Clear(const CVec2d& q, const std::vector<int>& lines) const;
  void Emit(Cell& cell, Node& node);
  // Appends a chain of the cell: its head, chords and guide.
  void EmitChain(Cell& cell, int chain);
  // Appends the cell's pockets: their head, lines and guide.
  void EmitPockets(Cell& cell);
  // The guide's coordinate of a point at these offsets from the cell's
  // corner, and the item guessed from it (of the first count items).
  static float GuideU(const Head& head, float dx, float dy);
  int Guess(const Head& head, float u, int count) const;
  static void SetFrame(Head& head, const GuideFrame& frame);
  // The table of guesses of items at these places in u (non-decreasing but
  // for rounding).
  void SetGuess(Head& head, const std::vector<double>& at);
  // The rounding bound of a line's value in a cell.
  double FloatBound(const CBox2d& box) const;
  void Split(Cell& cell, int nodeIndex);
  // Adds what the segment from → to crosses of the lines; false when it
  // passes through a vertex.
  bool CrossingCount(const CVec2d& from, const CVec2d& to, const int* lines, int count, int& winding) const;
  bool ClassifyScan(const CVec2d& p, const CVec2d& corner, const Node& node, double tol, ValuePosition& result) const;
  static CVec2d Corner(const CBox2d& box, int corner);
  // The sign of (b − a) × (c − a): the plain one where the bound decides
  // it, else the exact one.
  int Side(const CVec2d& a, const CVec2d& b, const CVec2d& c) const;

  const CRegionEdges& m_region;
  double m_pad;
  // Rounding bounds: of any orientation of points in the box, and of a
  // coordinate computed in it.
  double m_bound = 0, m_slack = 0;
  CUniformGrid m_grid;
  double m_perWidth = 1, m_perHeight = 1;
  // The grid's lines, as the cells' sides are computed once for all.
  std::vector<double> m_xs, m_ys;
  std::vector<Node> m_nodes;
  std::vector<std::int32_t> m_items;
  std::vector<Head> m_heads;
  std::vector<Chord> m_chords;
  std::vector<Wedge> m_wedges;
  std::vector<float> m_starts;
  std::vector<std::uint16_t> m_guesses;
  std::vector<std::int32_t> m_codes;
};

}  // namespace kora
