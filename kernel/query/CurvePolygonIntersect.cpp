/*
 * Finds where one curve meets a polygon's boundary, either by walking the loops directly or
 * through a box hierarchy built once for many queries. Both paths discard edges whose boxes miss
 * the curve's box and pass the rest to a shared collector. It turns each contact into records,
 * then sorts and merges them in one final step. That step must come last, since until then the
 * output holds raw records in visiting order.
 */
#include "kora/query/CurvePolygonIntersect.h"

#include <algorithm>
#include <cmath>

#include "kora/predicates/CurveCrossing.h"
#include "kora/topology/Polygon.h"

namespace kora {

namespace {

// Collects the contacts of one curve with boundary edges, then sorts and
// merges them.
class Gatherer {
 public:
  Gatherer(const CCurve2d& curve, double tol, std::vector<CurvePolygonInt>& out)
      : m_curve(curve), m_tol(tol), m_out(out) {}

  // An overlap gives two records, one for each end of the shared piece, both flagged; any other
  // contact gives one.
  void Edge(const CCurve2d& edge, int loop, int coedge) {
    m_contacts.clear();
    FindCurveContacts(m_curve, edge, m_tol, m_contacts);
    for (const CCurveContact& c : m_contacts) {
      m_out.push_back({c.point, c.ta, loop, coedge, c.tb, c.overlap});
      if (c.overlap) m_out.push_back({c.endPoint, c.taEnd, loop, coedge, c.tbEnd, true});
    }
  }

  int Finish() {
    std::sort(m_out.begin(), m_out.end(), [](const CurvePolygonInt& l, const CurvePolygonInt& r) {
      // Ties in t fall back to loop and coedge, because the hierarchy hands over its edges in an
      // order unrelated to the loops.
      if (l.t != r.t) return l.t < r.t;
      return l.loop != r.loop ? l.loop < r.loop : l.coedge < r.coedge;
    });
    // Neighbours along the curve at one point are one record: the edge first
    // in loop order names it, and it ends a shared piece if any of them does.
    size_t kept = 0;
    for (size_t i = 0; i < m_out.size(); ++i) {
      // The comparison is with the last kept record, whose point changes when an earlier edge
      // takes it over. With tolerance 1 and points at 0, 0.8 and 1.6 on a line, the third merges
      // only if the second replaced the first.
      if (kept > 0 && m_out[kept - 1].point.Distance(m_out[i].point) <= m_tol) {
        CurvePolygonInt& last = m_out[kept - 1];
        const bool overlap = last.overlap || m_out[i].overlap;
        if (std::make_pair(m_out[i].loop, m_out[i].coedge) < std::make_pair(last.loop, last.coedge)) {
          // The merged record keeps the lowest t of its group, while point and edgeT come from the
          // edge that names it.
          const double t = last.t;
          last = m_out[i];
          last.t = t;
        }
        last.overlap = overlap;
        continue;
      }
      m_out[kept++] = m_out[i];
    }
    m_out.resize(kept);
    return static_cast<int>(kept);
  }

 private:
  const CCurve2d& m_curve;
  double m_tol;
  std::vector<CurvePolygonInt>& m_out;
  std::vector<CCurveContact> m_contacts;
};

// Zero is accepted as given; a negative, infinite or NaN tolerance becomes g_DistEpsilon.
double Tolerance(double tolerance) { return tolerance >= 0 && std::isfinite(tolerance) ? tolerance : g_DistEpsilon; }

}  // namespace

int IntersectCurvePolygon(const CCurve2d* curve, const CPolygon* polygon, std::vector<CurvePolygonInt>& records,
                          double tolerance) {
  records.clear();
  if (!curve || !curve->IsValid() || !polygon) return 0;
  const double tol = Tolerance(tolerance);
  const CBox2d box = curve->Box();
  Gatherer g(*curve, tol, records);
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    const CLoop* loop = polygon->GetLoop(i);
    if (!loop || !loop->Box().Intersects(box, tol)) continue;
    for (int j = 0; j < loop->CoedgeCount(); ++j) {
      const CCurve2d* edge = loop->GetCurve(j);
      if (edge && edge->Box().Intersects(box, tol)) g.Edge(*edge, i, j);
    }
  }
  return g.Finish();
}

struct CCurvePolygonIntersector::Edge {
  CBox2d box;
  CRefPtr<CCurve2d> curve;
  int loop;
  int coedge;
};

// A node of the box hierarchy: its box and either two children (leaf < 0)
// or a run of edges [begin, end).
struct CCurvePolygonIntersector::Node {
  CBox2d box;
  int left = -1;
  int right = -1;
  int begin = 0;
  int end = 0;
};

namespace {
constexpr int kLeafSize = 4;
}

CCurvePolygonIntersector::CCurvePolygonIntersector(const CPolygon* polygon, double tolerance)
    : m_tolerance(Tolerance(tolerance)) {
  if (!polygon) return;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    const CLoop* loop = polygon->GetLoop(i);
    if (!loop) continue;
    for (int j = 0; j < loop->CoedgeCount(); ++j) {
      CCurve2d* edge = loop->GetCurve(j);
      if (!edge || !edge->IsValid()) continue;
      CBox2d box = edge->Box();
      // Inflating once here lets queries compare boxes without passing a tolerance.
      box.Inflate(m_tolerance);
      m_edges.push_back({box, CRefPtr<CCurve2d>(edge), i, j});
    }
  }
  if (m_edges.empty()) return;
  // Only an estimate: 20 edges reserve 12 nodes but build 15, so the array may still grow during
  // Build.
  m_nodes.reserve(2 * m_edges.size() / kLeafSize + 2);
  m_nodes.emplace_back();
  Build(0, 0, static_cast<int>(m_edges.size()));
}

CCurvePolygonIntersector::~CCurvePolygonIntersector() = default;

void CCurvePolygonIntersector::Build(int node, int begin, int end) {
  CBox2d box, centres;
  for (int i = begin; i < end; ++i) {
    box.Extend(m_edges[i].box);
    centres.Extend(m_edges[i].box.Center());
  }
  // Nodes are reached by index throughout, since a reference would dangle once emplace_back
  // reallocates.
  m_nodes[node].box = box;
  m_nodes[node].begin = begin;
  m_nodes[node].end = end;
  if (end - begin <= kLeafSize) return;
  // Split at the median of the centres along the longer side.
  const int axis = centres.Width() >= centres.Height() ? 0 : 1;
  // Halving by count leaves neither side empty even when all centres coincide, so the recursion
  // ends: 10 edges split into 5 and 5, then each into 2 and 3.
  const int mid = begin + (end - begin) / 2;
  // This reorders edges only within [begin, end), so the runs and boxes of nodes already filled
  // stay right.
  std::nth_element(m_edges.begin() + begin, m_edges.begin() + mid, m_edges.begin() + end,
                   [axis](const Edge& l, const Edge& r) { return l.box.Center()[axis] < r.box.Center()[axis]; });
  const int left = static_cast<int>(m_nodes.size());
  m_nodes.emplace_back();
  m_nodes.emplace_back();
  m_nodes[node].left = left;
  m_nodes[node].right = left + 1;
  Build(left, begin, mid);
  Build(left + 1, mid, end);
}

int CCurvePolygonIntersector::Intersect(const CCurve2d* curve, std::vector<CurvePolygonInt>& records) {
  records.clear();
  if (!curve || !curve->IsValid() || m_nodes.empty()) return 0;
  const CBox2d box = curve->Box();
  Gatherer g(*curve, m_tolerance, records);
  // The stack is a member reused between queries, so calls on one object must not run at the same
  // time.
  m_stack.assign(1, 0);
  while (!m_stack.empty()) {
    const Node& n = m_nodes[m_stack.back()];
    m_stack.pop_back();
    if (!n.box.Intersects(box)) continue;
    if (n.left >= 0) {
      m_stack.push_back(n.left);
      m_stack.push_back(n.right);
      continue;
    }
    for (int i = n.begin; i < n.end; ++i)
      if (m_edges[i].box.Intersects(box)) g.Edge(*m_edges[i].curve, m_edges[i].loop, m_edges[i].coedge);
  }
  return g.Finish();
}

}  // namespace kora
