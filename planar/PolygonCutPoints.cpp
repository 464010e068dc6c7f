/*
 * Collects the points where the edges of two polygons meet and, on request, the edge starts of
 * each polygon that lie inside the other. The edges of both go into one array with a parallel
 * array of boxes; a sweep over the boxes finds candidate pairs, which are sorted and intersected
 * one by one. Each point found passes through DistinctPoints, which appends it to the caller's
 * vector only if nothing there is close to it, points present on entry included.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "foundation/ThreadOperators.h"
#include "planar/IntersectSupport.h"
#include "kora/predicates/BoxSweep.h"
#include "kora/query/PositionJudge.h"
#include "tova/IntersectFunc2d.h"

using kora::CBox2d;
using kora::CCurve2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace {

// Points of which no two lie within g_DistEpsilon of each other, found
// through a grid of cells that size, so that adding stays cheap however many
// points there are.
class DistinctPoints {
 public:
  explicit DistinctPoints(std::vector<CVec2d>& out) : m_out(out) {
    for (int i = 0; i < static_cast<int>(out.size()); ++i) Index(i);
  }

  void Add(const CVec2d& p) {
    if (!p.IsFinite()) {
      // A point the grid cannot place is compared with every other.
      for (const CVec2d& q : m_out)
        if (q.SqDistance(p) <= g_DistEpsilon * g_DistEpsilon) return;
      m_out.push_back(p);
      return;
    }
    const Key k = KeyOf(p);
    // A cell is as wide as the tolerance, so a point within it can sit one cell away. Were the
    // tolerance 1, 0.9 and 1.1 would fall in cells 0 and 1 though only 0.2 apart.
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = m_cells.find(Key{k.x + dx, k.y + dy});
        if (it == m_cells.end()) continue;
        for (int i : it->second)
          if (m_out[i].SqDistance(p) <= g_DistEpsilon * g_DistEpsilon) return;
      }
    m_out.push_back(p);
    Index(static_cast<int>(m_out.size()) - 1);
  }

 private:
  struct Key {
    std::int64_t x, y;
    bool operator==(const Key& o) const { return x == o.x && y == o.y; }
  };
  struct Hash {
    size_t operator()(const Key& k) const {
      // Unsigned arithmetic lets negative cells and overflow wrap in a defined way. Colliding
      // hashes cost only time, as operator== decides.
      return static_cast<size_t>(static_cast<std::uint64_t>(k.x) * 73856093u ^ static_cast<std::uint64_t>(k.y) * 19349663u);
    }
  };
  static Key KeyOf(const CVec2d& p) {
    // Far points share the outermost cells; the distance test still decides.
    const double limit = 4e18;
    // The clamp keeps the cast within the 64-bit range and leaves room for the ±1 steps in Add.
    auto cell = [&](double v) {
      return static_cast<std::int64_t>(std::clamp(std::floor(v / g_DistEpsilon), -limit, limit));
    };
    return {cell(p.x), cell(p.y)};
  }
  void Index(int i) {
    if (m_out[i].IsFinite()) m_cells[KeyOf(m_out[i])].push_back(i);
  }

  // The cells hold indices into this vector, so nothing else may remove or reorder its points
  // while this object lives.
  std::vector<CVec2d>& m_out;
  std::unordered_map<Key, std::vector<int>, Hash> m_cells;
};

struct Edge {
  const CCurve2d* curve;
  int loop, index;
  bool ofA;
};

// Boxes and edges are pushed together, so one index serves both. Each box grows by tol on every
// side: with tol 0.5, flat edges at y = 0 and y = 0.8 still overlap, which costs a test but loses
// no meeting.
void gatherEdges(const CPolygon& poly, bool ofA, double tol, std::vector<Edge>& edges, std::vector<CBox2d>& boxes) {
  for (int i = 0; i < poly.LoopCount(); ++i) {
    const CLoop* loop = poly.GetLoop(i);
    for (int j = 0; loop && j < loop->CoedgeCount(); ++j) {
      const CCurve2d* c = loop->GetCurve(j);
      if (!c) continue;
      CBox2d box = c->Box();
      box.min = box.min - CVec2d(tol, tol);
      box.max = box.max + CVec2d(tol, tol);
      edges.push_back({c, i, j, ofA});
      boxes.push_back(box);
    }
  }
}

// Starts are enough for closed loops, where each end is the next curve's start. A start on the
// boundary is not counted as inside.
void addInnerStarts(const CPolygon& from, const CPolygon& in, kora::CPositionJudge& judge, DistinctPoints& points) {
  for (int i = 0; i < from.LoopCount(); ++i) {
    const CLoop* loop = from.GetLoop(i);
    for (int j = 0; loop && j < loop->CoedgeCount(); ++j)
      if (const CCurve2d* c = loop->GetCurve(j); c && judge.GetPointPolygonPosition(c->StartPoint(), &in) == kora::kPosInside)
        points.Add(c->StartPoint());
  }
}

}  // namespace

void TovaIntersectFunc2d::intersectPts(const CPolygon* a, const CPolygon* b, std::vector<CVec2d>& out,
                                       bool addInnerVertices, double tol) {
  if (!a || !b) return;
  // Only curves whose boxes come within the tolerance can meet; the pairs are
  // then taken in the order loop of a, loop of b, curve of a, curve of b.
  std::vector<Edge> edges;
  std::vector<CBox2d> boxes;
  // A negative or non-finite tol would shrink or spoil the boxes and lose pairs, so the default
  // replaces it here.
  const double reach = tova::detail::intersectorTolerance(tol);
  gatherEdges(*a, true, reach, edges, boxes);
  gatherEdges(*b, false, reach, edges, boxes);
  std::vector<std::pair<int, int>> pairs;
  kora::SweepOverlappingBoxes(boxes, [&](int i, int j) {
    if (edges[i].ofA == edges[j].ofA) return;
    // The edge of a goes first whatever order the sweep reports: if a has edges 0 to 3, a report
    // of (5, 2) is stored as (2, 5).
    pairs.emplace_back(edges[i].ofA ? i : j, edges[i].ofA ? j : i);
  });
  // Order matters beyond the output sequence: of several points within the tolerance, the first
  // one added is kept.
  std::sort(pairs.begin(), pairs.end(), [&](const auto& p, const auto& q) {
    const Edge &pa = edges[p.first], &pb = edges[p.second], &qa = edges[q.first], &qb = edges[q.second];
    return std::tie(pa.loop, pb.loop, pa.index, pb.index) < std::tie(qa.loop, qb.loop, qa.index, qb.index);
  });
  DistinctPoints points(out);
  std::vector<CVec2d> found;
  for (const auto& [i, j] : pairs) {
    found.clear();
    intersect(edges[i].curve, edges[j].curve, found, tol);
    for (const CVec2d& p : found) points.Add(p);
  }
  if (!addInnerVertices) return;
  kora::CPositionJudge& judge = *tova::detail::threadPositionJudge();
  // Run after the crossings, so a start that coincides with one is not added again.
  addInnerStarts(*a, *b, judge, points);
  addInnerStarts(*b, *a, judge, points);
}
