#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kora/predicates/detail/EdgeTests.h"
#include "kora/predicates/detail/PolylineCrossing.h"
#include "kora/query/PositionCodes.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Box2.h"

namespace kora {

class CEdgeGrid;

// kPosInside or kPosOutside, looked up rather than branched on: which of the
// two a query point is, is a guess (at 16 edges the branch cost about a
// third of the query).
inline ValuePosition InsideOrOutside(bool inside) {
  static constexpr ValuePosition kCodes[2] = {kPosOutside, kPosInside};
  return kCodes[inside];
}

// The boundary of a polygon packed for point queries: lines and arcs as plain
// values grouped by loop, each loop closed (gaps bridged by lines, an open
// loop closed by its chord), with the polygon's and its loops' stamps, so
// that a change of the polygon is noticed before the packing is used again.
class CRegionEdges {
 public:
  explicit CRegionEdges(const CPolygon& polygon);
  // The region a single chain winds around (no stamps kept: for one query).
  explicit CRegionEdges(const CCoedgeList& chain);
  ~CRegionEdges();

  // The polygon and its loops are still as they were packed.
  bool Matches(const CPolygon& polygon) const {
    if (&polygon != m_source || polygon.Stamp() != m_stamp || polygon.LoopCount() != static_cast<int>(m_loops.size()))
      return false;
    for (int i = 0; i < polygon.LoopCount(); ++i) {
      const CLoop* loop = polygon.GetLoop(i);
      if (loop != m_loops[i].source || loop->Stamp() != m_loops[i].stamp) return false;
    }
    return true;
  }
  const CPolygon* Source() const { return m_source; }
  bool HasCurves() const { return m_hasCurves; }
  // Every coordinate packed is finite (and every numeric curve valid).
  bool IsFinite() const { return m_finite; }

  // Where p lies, by the crossing counts of every loop near it. A region of
  // one loop of lines goes straight to its coordinate arrays.
  ValuePosition Classify(const CVec2d& p, double tol) const {
    if (!m_polyline) return ClassifyLoops(p, tol);
    if (!m_box.Contains(p, tol)) return p.IsFinite() ? kPosOutside : kPosUndetermined;
    int winding = 0;
    if (CrossPolyline(m_polylineArrays, p, tol, winding)) return kPosOnBoundary;
    return InsideOrOutside(winding != 0);
  }

  // How many point queries this packing has answered; the judge builds the
  // grid after a few.
  int& QueryCount() const { return m_queries; }
  // The grid over the lines and arcs, built once for a tolerance (queries
  // at a larger tolerance go the plain way); null until then, and for
  // regions with numeric loops.
  const CEdgeGrid* Grid() const { return m_grid.get(); }
  void BuildGrid(double tol) const;

  struct Loop {
    const CCoedgeList* source = nullptr;
    std::uint64_t stamp = 0;
    CBox2d box;
    int lineBegin = 0, lineEnd = 0, arcBegin = 0, arcEnd = 0;
    // Holds ellipses or splines: followed through the curve interface.
    bool numeric = false;
    // Lines only: the loop's vertices from here in Xs() and Ys(), its first
    // one repeated at the end, then kPolylinePadding copies of it (−1 for
    // loops with other curves); the boxes of its runs from runBegin.
    int vertexBegin = -1;
    int runBegin = 0;
    // The boxes of its arcs' runs (kPolylineRun arcs each) from here.
    int arcRunBegin = 0;
    // The outer loop this loop belongs to (itself for an outer loop).
    int outer = 0;
    // The region lies to the left of the loop's curves (a counter-clockwise
    // outer loop, a clockwise hole).
    bool interiorLeft = true;
  };
  const std::vector<CLineEdge>& Lines() const { return m_lines; }
  const std::vector<int>& LineLoops() const { return m_lineLoop; }
  const std::vector<double>& Xs() const { return m_xs; }
  const std::vector<double>& Ys() const { return m_ys; }
  const std::vector<CArcEdge>& Arcs() const { return m_arcs; }
  const std::vector<int>& ArcLoops() const { return m_arcLoop; }
  // Some loop holds an ellipse or a spline.
  bool HasNumericLoops() const;
  const std::vector<Loop>& Loops() const { return m_loops; }
  const CBox2d& Box() const { return m_box; }

  // Whether a point with these loop windings lies in the region: inside an
  // outer loop and inside none of its holes.
  template <class Winding>
  bool InRegion(const Winding& windingOf) const {
    for (size_t i = 0; i < m_loops.size(); ++i) {
      if (m_loops[i].outer != static_cast<int>(i) || windingOf(i) == 0) continue;
      size_t k = i + 1;
      while (k < m_loops.size() && m_loops[k].outer == static_cast<int>(i) && windingOf(k) == 0) ++k;
      if (k == m_loops.size() || m_loops[k].outer != static_cast<int>(i)) return true;
    }
    return false;
  }

  // Crossing count of one loop about p; true when p lies on it.
  bool LoopWinding(int loop, const CVec2d& p, double tol, int& winding) const;

 private:
  void AddLoop(const CCoedgeList& loop, int outer, bool interiorLeft);
  CPolylineArrays Polyline(int loop) const {
    const Loop& l = m_loops[loop];
    return {m_xs.data() + l.vertexBegin, m_ys.data() + l.vertexBegin, m_runs.data() + l.runBegin,
            l.lineEnd - l.lineBegin};
  }
  ValuePosition ClassifyLoops(const CVec2d& p, double tol) const;

  const CPolygon* m_source = nullptr;
  std::uint64_t m_stamp = 0;
  std::vector<CLineEdge> m_lines;
  std::vector<int> m_lineLoop;
  std::vector<double> m_xs, m_ys;
  std::vector<CBox2d> m_runs;
  std::vector<CArcEdge> m_arcs;
  std::vector<CBox2d> m_arcRuns;
  std::vector<int> m_arcLoop;
  std::vector<Loop> m_loops;
  CBox2d m_box;
  bool m_hasCurves = false;
  bool m_finite = true;
  // One finite loop of lines: Classify's short way, over these arrays.
  bool m_polyline = false;
  CPolylineArrays m_polylineArrays{};
  mutable int m_queries = 0;
  mutable std::unique_ptr<CEdgeGrid> m_grid;
};

// Crossing count of a chain about p (an open chain closed by its chord,
// gaps bridged), without packing; true when p lies on it.
bool ChainWinding(const CCoedgeList& chain, const CVec2d& p, double tol, int& winding);

}  // namespace kora
