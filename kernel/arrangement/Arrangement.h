#pragma once
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/predicates/detail/UniformGrid.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

// Where a curve of an arrangement came from: its operand (0 or 1), and the
// loop and coedge of that operand (−1 for a curve added on its own, or for a
// line the arrangement added to close a gap).
struct CArrSource {
  int operand = 0;
  int loop = -1;
  int coedge = -1;
};

// A piece of an input curve between two vertices of the arrangement, in the
// input curve's direction: the input curve over [t0, t1] (no curve of its
// own, see CArrangement::PieceLength and PieceBox).
// Its vertices are its edge's (CArrangement::PieceStart, PieceEnd).
// The flags of the arrangement's records share a word with an index (up to
// kMaxArrIndex), which keeps a piece at 24 bytes, an end at 4 and a vertex
// at 24: there are millions of each on large operands.
constexpr int kMaxArrIndex = (1 << 30) - 1;
struct CArrPiece {
  CArrPiece() : edge(-1), reversed(false) {}
  double t0 = 0;  // parameter range on the input curve
  double t1 = 0;
  int input = -1;     // index of the input curve
  int edge : 31;      // the edge this piece lies on
  bool reversed : 1;  // the piece runs against its edge
};

// The curves that run together between two vertices (coincident pieces),
// taken once, in the direction of its first piece.
struct CArrEdge {
  int piece = -1;  // the representative piece (its part of its input curve is the edge's geometry)
  int v0 = -1;
  int v1 = -1;
  // Sum over the edge's pieces of each operand: +1 along the edge, −1 against.
  int delta[2] = {0, 0};
  // Winding numbers of each operand just right of the edge; left = right + delta.
  int right[2] = {0, 0};
  // +1 kept along the edge, −1 kept reversed, kBothWays kept in both
  // directions (a cut through a region: it bounds a face on either side), 0 dropped.
  int selected = 0;
  static constexpr int kBothWays = 2;
};

// One end of an edge at a vertex, ordered counter-clockwise around it by the
// direction leaving the vertex (from the direction of −x on), then by the
// curvature in that direction.
struct CArrEnd {
  CArrEnd() : edge(-1), atStart(false) {}
  CArrEnd(int e, bool start) : edge(e), atStart(start) {}
  int edge : 31;
  bool atStart : 1;  // the edge leaves the vertex (its start lies here)
};

struct CArrVertex {
  CArrVertex() : endCount(0), tied(false) {}
  CVec2d point;
  int firstEnd = 0;  // this vertex's ends are ends[firstEnd, firstEnd + endCount)
  int endCount : 31;
  bool tied : 1;  // two ends leave in one direction with one curvature
};

// A closed chain of selected edges, as linked: (edge, +1 along / −1 against).
struct CArrLoop {
  std::vector<std::pair<int, int>> edges;
};

// An outer loop and the holes inside it, made from linked loops; the
// indices say which of the linked loops each one was made from.
struct CArrFace {
  CRefPtr<CLoop> outer;
  int outerIndex = -1;
  std::vector<CRefPtr<CLoop>> holes;
  std::vector<int> holeIndices;
};

// The planar arrangement of the curves of up to two operands, and the
// region operations built on it. Use it in steps:
//
//   CArrangement arr(tolerance);
//   arr.AddPolygon(a, 0); arr.AddPolygon(b, 1);        // gather
//   arr.FindCrossings();                                // crossings and overlaps
//   if (!arr.SplitAndSnap("Op")) fail;                  // pieces, vertices, edges
//   arr.Classify();                                     // winding numbers of the edges
//   arr.Select([](const int* w) { return w[0] > 0; });  // keep where inside flips
//   std::vector<CArrLoop> loops; arr.Link(loops);       // closed chains
//   CPolygon* region = arr.AssembleRegion(loops);       // outer loops and holes
//
// Curves stay of their kind: pieces of lines are lines, pieces of arcs are
// arcs with the input centres and radii. Each step may be replaced by the
// caller's own (e.g. set CArrEdge::selected by hand before Link).
class CArrangement {
 public:
  explicit CArrangement(double tolerance = g_DistEpsilon) : m_tol(tolerance) {}
  CArrangement(const CArrangement&) = delete;
  CArrangement& operator=(const CArrangement&) = delete;

  double Tolerance() const { return m_tol; }
  // Whether a point lies where the tolerance still holds: finite, and no
  // coordinate beyond 1e15 times the tolerance, where doubles are spaced
  // more coarsely than the tolerance can tell. SplitAndSnap refuses input
  // that does not; a caller may refuse it at once, before the crossings.
  bool Reaches(const CVec2d& p) const {
    return p.IsFinite() && std::fabs(p.x) <= 1e15 * m_tol && std::fabs(p.y) <= 1e15 * m_tol;
  }

  // Step 1. The curves of loops and chains are shared (held by reference
  // and only read: the caller leaves them as they are while the
  // arrangement lives); a curve given alone is cloned. Unsound curves (null, invalid, non-finite,
  // not longer than the tolerance) are skipped. A loop is taken as closed:
  // a gap longer than the tolerance between an end and the next start gets
  // a line. A chain is taken as it stands (open).
  void AddCurve(const CCurve2d* curve, const CArrSource& source);
  void AddLoop(const CCoedgeList& loop, int operand, int loopIndex);
  void AddChain(const CCoedgeList& chain, int operand, int loopIndex);
  void AddPolygon(const CPolygon* polygon, int operand);

  // Step 2. Finds every crossing, touching and overlap between the curves,
  // pruning pairs by a sweep over their boxes.
  void FindCrossings();

  // Step 3. Splits the curves at their contacts, merges points within the
  // tolerance into vertices, and gathers coincident pieces into edges. False
  // when the input is not finite or too large for the tolerance, which is
  // reported as a failure of operation (the caller's name; null when the
  // caller reports it).
  bool SplitAndSnap(const char* operation);

  // Step 4. Winding numbers of both operands on both sides of every edge:
  // one ray per connected chain, then carried across vertices.
  void Classify();

  // Step 5. Keeps the edges where inside(windings) differs between their
  // two sides, directed with the inside on their left.
  template <class Inside>
  void Select(Inside&& inside) {
    for (CArrEdge& e : m_edges) {
      const int left[2] = {e.right[0] + e.delta[0], e.right[1] + e.delta[1]};
      const bool l = inside(static_cast<const int*>(left));
      const bool r = inside(static_cast<const int*>(e.right));
      e.selected = l == r ? 0 : (l ? 1 : -1);
    }
  }
  // Links the selected edges into closed chains, turning at every vertex to
  // the first selected edge clockwise from the one arriving; a chain that
  // passes a vertex twice is cut there, so that a region touching itself at
  // a vertex gives separate loops meeting there. Each chain traces the face
  // on its left; an edge kept both ways is passed once in each direction.
  // Edges that close no chain are left out, and make it false: where the
  // selection bounds a region, every kept edge closes a chain, so a walk
  // that does not close is a fault of the arrangement.
  bool Link(std::vector<CArrLoop>& loops) const;

  // Step 6. The loops as a region: outer loops (counter-clockwise) each
  // followed by the holes inside it; loops smaller or (on average) thinner
  // than the tolerance are dropped, as are holes in no outer loop.
  // Consecutive pieces of one input curve become one curve again. A new polygon (no reference held), or null
  // when nothing is left.
  CPolygon* AssembleRegion(const std::vector<CArrLoop>& loops) const;
  // The same region for a caller done with the arrangement: the loops are
  // read into the few figures each result curve needs, then they and the
  // arrangement's pieces, edges, vertices and ends are freed before the
  // result's curves are made. Only the inputs are left: no step may follow.
  CPolygon* TakeRegion(std::vector<CArrLoop>& loops);
  // The same loops, dropped and nested alike, as faces in the order of their
  // outer loops.
  void AssembleFaces(const std::vector<CArrLoop>& loops, std::vector<CArrFace>& faces) const;
  // One linked loop as a new loop (no reference held), one curve per run of
  // CurveRuns, its joints exact (see CloseJoints).
  CLoop* MakeLoop(const CArrLoop& loop) const;
  // The edges that MakeLoop makes into each curve of its loop, in the order
  // of the curves: the first and last positions in loop.edges (a run of
  // consecutive pieces of one input curve).
  void CurveRuns(const CArrLoop& loop, std::vector<std::pair<int, int>>& runs) const;

  const std::vector<CArrPiece>& Pieces() const { return m_pieces; }
  const std::vector<CArrEdge>& Edges() const { return m_edges; }
  std::vector<CArrEdge>& Edges() { return m_edges; }
  const std::vector<CArrVertex>& Vertices() const { return m_vertices; }
  const std::vector<CArrEnd>& Ends() const { return m_ends; }
  const CArrSource& Source(int input) const { return m_inputs[input].source; }
  // The input curve a piece is part of (the arrangement's own copy).
  const CCurve2d& InputCurve(int input) const { return *m_inputs[input].curve; }
  double PieceLength(int piece) const;
  // The vertices a piece runs between, in its own direction.
  int PieceStart(int piece) const {
    const CArrPiece& p = m_pieces[piece];
    return p.reversed ? m_edges[p.edge].v1 : m_edges[p.edge].v0;
  }
  int PieceEnd(int piece) const {
    const CArrPiece& p = m_pieces[piece];
    return p.reversed ? m_edges[p.edge].v0 : m_edges[p.edge].v1;
  }
  CBox2d PieceBox(int piece) const;
  // Pieces of input curve i are pieces [first, first + count).
  int FirstPiece(int input) const { return m_inputs[input].firstPiece; }
  int PieceCount(int input) const { return m_inputs[input].pieceCount; }
  int InputCount() const { return static_cast<int>(m_inputs.size()); }

 private:
  // Winding numbers of both operands at p (not on an edge other than except),
  // leaving out edge except (−1 for none). Counts along +x in the frame
  // turned a quarter clockwise when turned is set. Only while classifying:
  // the edge boxes and strips are freed once every edge is known.
  void WindingAt(const CVec2d& p, int except, bool turned, int winding[2]) const;

  struct Input {
    CRefPtr<CCurve2d> curve;
    CArrSource source;
    int chain = -1;  // chains are the loops and open chains, in order
    int firstPiece = 0;
    int pieceCount = 0;
    // How many copies of the curve this input stands for (0: a copy merged
    // into another input, which takes no part).
    int weight = 1;
  };
  struct Chain {
    int firstInput = 0;
    int inputCount = 0;
    bool closed = false;
  };
  // A point where a curve is split, before snapping.
  struct Split {
    double t;
    int input;
    int point;
  };
  // An end at a vertex while the vertex's ends are put in order.
  struct EndKey {
    CArrEnd end;
    CVec2d dir;        // leaving the vertex, not normalised
    double curvature;  // signed, in the leaving direction
    double side;       // how far left of a tied neighbour it runs (see OrderBySide)
  };

  // One curve of a made loop (a run of CurveRuns), as read off the
  // arrangement: the vertex the run starts at (a line ends where the next
  // run starts), its input curve and, for a curve that is no line, its
  // sense; the range of such a curve is kept apart (lines need none).
  struct RunCurve {
    CVec2d start;
    int input;
    bool reversed;
  };
  // curves and ranges: appended to, one range for each curve that is no line.
  void AppendRunCurves(const CArrLoop& loop, std::vector<std::pair<int, int>>& runs, std::vector<RunCurve>& curves,
                       std::vector<CInterval<double>>& ranges) const;
  // A new loop of count run curves, its joints exact (see CloseJoints);
  // ranges: those of its curves that are no lines, in order, advanced past them.
  CLoop* BuildLoop(const RunCurve* runs, int count, const CInterval<double>*& ranges) const;
  // Nests count loops made by make(i) (new loops, no reference held; made
  // in order of i), dropping the specks and slivers: take(loop, i, outer)
  // gets each outer loop in order, each followed by the holes inside it.
  void NestLoops(int count, const std::function<CLoop*(int)>& make,
                 const std::function<void(CRefPtr<CLoop>&&, int, bool)>& take) const;
  // The nested loops as one region (a new polygon, no reference held), or null.
  CPolygon* RegionOf(int count, const std::function<CLoop*(int)>& make) const;
  // Whether a curve is taken in: sound and longer than the tolerance.
  bool Takes(const CCurve2d* curve) const;
  // curve: shared with the caller or new; the arrangement only reads it.
  void AddInput(CRefPtr<CCurve2d> curve, const CArrSource& source);
  void BeginChain(bool closed);
  void EndChain();
  int AddPoint(const CVec2d& p);
  void MergeCopies(const std::vector<CVec2d>& ends);
  void JoinThinWedges();
  void SnapPoints();
  // ends: the vertices of each piece, until its edge knows them.
  void MakePieces(std::vector<std::pair<int, int>>& ends);
  void MakeEdges(const std::vector<std::pair<int, int>>& ends);
  void MakeStars();
  bool OrderBySide(const CVec2d& at, std::vector<EndKey>::iterator first, std::vector<EndKey>::iterator last) const;
  // Where an edge's end lies among its vertex's ends: inline, as carrying
  // and linking ask it at every vertex they pass.
  int EndIndex(int vertex, int edge, bool atStart) const {
    const CArrVertex& v = m_vertices[vertex];
    const int first = v.firstEnd, last = first + v.endCount;
    for (int i = first; i < last; ++i)
      if (m_ends[i].edge == edge && m_ends[i].atStart == atStart) return i;
    return -1;
  }
  // stack: the caller's buffer, reused from loop to loop.
  void SplitAtRepeatedVertices(const CArrLoop& loop, std::vector<int>& seen, std::vector<std::pair<int, int>>& stack,
                               std::vector<CArrLoop>& loops) const;
  void CastRay(int edge);
  bool Carry(int fromPiece, int toPiece);
  // Signed crossings of an edge with the ray from q (in the frame); the part
  // of a curved edge that holds its own parameter skipT (q lies there) is
  // left out, so that a ray cast from an edge still meets the edge's far side.
  int Crossings(int edge, const CVec2d& q, bool turned, double skipT = std::nan("")) const;

  double m_tol;
  bool m_inChain = false;
  std::vector<Input> m_inputs;
  std::vector<Chain> m_chains;
  std::vector<CVec2d> m_points;  // split points before snapping
  std::vector<int> m_endPoints;  // per input: the points of its start and end
  std::vector<int> m_pointVertex;
  std::vector<Split> m_splits;
  std::vector<CArrPiece> m_pieces;
  std::vector<CArrEdge> m_edges;
  std::vector<CArrVertex> m_vertices;
  std::vector<CArrEnd> m_ends;
  // Edges by strips across the rays of a frame (see WindingAt).
  struct CStrips {
    bool built = false;
    double lo = 0, step = 1;
    CCellLists lists;
  };
  void FramedBox(int edge, bool turned, double& lo, double& hi, double& far) const;
  void BuildStrips(bool turned);

  std::vector<int> m_curvedBox;        // per edge: its box in m_curvedBoxes, −1 for a line
  std::vector<CBox2d> m_curvedBoxes;
  CStrips m_strips[2];
  int m_casts = 0;
  std::vector<char> m_known;    // per edge: its windings are set
};

}  // namespace kora
