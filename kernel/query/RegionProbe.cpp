#include "kora/query/detail/RegionProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "kora/predicates/BoxSweep.h"
#include "kora/predicates/detail/UniformGrid.h"
#include "kora/query/detail/EdgeGrid.h"

namespace kora {

namespace {
// Regions with more lines than this get a grid for their piece tests.
constexpr std::size_t kGridLines = 64;

// Both of p, q farther than d from the carrier of a0 a1, on one side.
bool Beyond(const CVec2d& a0, const CVec2d& a1, const CVec2d& p, const CVec2d& q, double d) {
  const CVec2d r = a1 - a0;
  const double sp = r.Cross(p - a0), sq = r.Cross(q - a0), lim2 = d * d * r.SqLength();
  return (sp > 0) == (sq > 0) && sp * sp > lim2 && sq * sq > lim2 && lim2 > 0;
}

// The pairs (i, j - count) of curves i < count <= j whose boxes meet and
// that may come within slack of each other, through a uniform grid: lines
// are followed cell by cell, other curves fill the cells of their boxes, and
// two lines that lie apart by more than slack are dropped. Boxes meeting is
// a poor filter for spiky regions (the boxes of neighbouring spikes all
// overlap); the cells follow the curves. False when the grid would be too
// large (long edges crossing most cells).
bool NearPairs(const std::vector<const CCurve2d*>& curves, const std::vector<CBox2d>& boxes, int count, double tol,
               std::vector<std::pair<int, int>>& pairs) {
  CBox2d all;
  for (const CBox2d& b : boxes) all.Extend(b);
  if (!all.IsValid()) return false;
  const double scale = std::fabs(all.min.x) + std::fabs(all.min.y) + std::fabs(all.max.x) + std::fabs(all.max.y);
  const double slack = 2 * std::max(tol, 1e-12 * scale);
  all.Inflate(2 * slack);
  const double w = all.Width(), h = all.Height();
  if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return false;
  const double items = static_cast<double>(boxes.size());
  const CUniformGrid grid(all, items);
  // Line ends, read once: the pair loop below is the hot part.
  const int total = static_cast<int>(boxes.size());
  std::vector<std::uint8_t> line(total);
  std::vector<CVec2d> ends(2 * total);
  for (int i = 0; i < total; ++i) {
    line[i] = curves[i]->Type() == CCurve2d::kLine;
    if (line[i]) {
      ends[2 * i] = curves[i]->StartPoint();
      ends[2 * i + 1] = curves[i]->EndPoint();
    }
  }
  auto isLine = [&](int i) { return line[i] != 0; };
  double incidences = 0;
  for (int i = 0; i < total; ++i) {
    const CBox2d& b = boxes[i];
    if (!b.IsValid()) continue;
    incidences += isLine(i) ? grid.SegmentCells(ends[2 * i], ends[2 * i + 1]) : grid.BoxCells(b);
  }
  if (!CUniformGrid::Affordable(incidences, items)) return false;

  // The cells a line passes within slack of, along it; the box's cells for
  // other curves.
  CCellLists cells;
  cells.Build(grid.CellCount(), total, [&](int i, auto&& onCell) {
    if (!boxes[i].IsValid()) return;
    if (isLine(i))
      grid.VisitSegment(ends[2 * i], ends[2 * i + 1], slack, onCell);
    else
      grid.VisitBox(boxes[i], slack, onCell);
  });
  // Each cell lists its curves in increasing order: those below count first.
  for (int k = 0; k < grid.CellCount(); ++k) {
    const int* begin = cells.items.data() + cells.start[k];
    const int* end = cells.items.data() + cells.start[k + 1];
    const int* split = std::lower_bound(begin, end, count);
    for (const int* i = begin; i != split; ++i)
      for (const int* j = split; j != end; ++j) {
        if (!boxes[*i].Intersects(boxes[*j])) continue;
        if (isLine(*i) && isLine(*j)) {
          const CVec2d &a0 = ends[2 * *i], &a1 = ends[2 * *i + 1], &b0 = ends[2 * *j], &b1 = ends[2 * *j + 1];
          if (Beyond(a0, a1, b0, b1, slack) || Beyond(b0, b1, a0, a1, slack)) continue;
        }
        pairs.emplace_back(*i, *j - count);
      }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return true;
}
}  // namespace

CRegionProbe::CRegionProbe(const CRegionEdges& region, double tol) : m_region(region), m_tol(tol) {
  for (const auto& loop : region.Loops())
    for (int i = 0; i < loop.source->CoedgeCount(); ++i)
      if (const CCurve2d* c = loop.source->GetCurve(i)) {
        CBox2d box = c->Box();
        box.Inflate(tol);
        m_curves.push_back({c, box, loop.interiorLeft});
      }
  if (!region.Grid() && region.Lines().size() > kGridLines) region.BuildGrid(std::max(tol, g_DistEpsilon));
}

ValuePosition CRegionProbe::Locate(const CVec2d& p) const {
  ValuePosition result;
  if (const CEdgeGrid* grid = m_region.Grid(); grid && grid->Classify(p, m_tol, result)) return result;
  return m_region.Classify(p, m_tol);
}

void CRegionProbe::Classify(const CCurve2d& curve, bool interiorLeft, CRegionUse& use) {
  const CBox2d box = curve.Box();
  m_candidates.clear();
  for (int j = 0; j < static_cast<int>(m_curves.size()); ++j)
    if (m_curves[j].box.Intersects(box)) m_candidates.push_back(j);
  ClassifyAgainst(curve, interiorLeft, m_candidates, use);
}

void CRegionProbe::ClassifyAll(const std::vector<Boundary>& curves, CRegionUse& use) {
  const int count = static_cast<int>(curves.size());
  std::vector<CBox2d> boxes;
  std::vector<const CCurve2d*> all;
  boxes.reserve(curves.size() + m_curves.size());
  all.reserve(curves.size() + m_curves.size());
  for (const Boundary& c : curves) {
    boxes.push_back(c.curve->Box());
    all.push_back(c.curve);
  }
  for (const Boundary& b : m_curves) {
    boxes.push_back(b.box);
    all.push_back(b.curve);
  }
  // (curve, boundary curve) pairs that may meet; by their boxes alone where
  // the grid declines.
  std::vector<std::pair<int, int>> pairs;
  if (!NearPairs(all, boxes, count, m_tol, pairs)) {
    SweepOverlappingBoxes(boxes, [&](int i, int j) {
      if (i > j) std::swap(i, j);
      if (i < count && j >= count) pairs.emplace_back(i, j - count);
    });
    std::sort(pairs.begin(), pairs.end());
  }
  std::vector<int> candidates;
  auto next = pairs.begin();
  for (int i = 0; i < count; ++i) {
    candidates.clear();
    for (; next != pairs.end() && next->first == i; ++next) candidates.push_back(next->second);
    ClassifyAgainst(*curves[i].curve, curves[i].interiorLeft, candidates, use);
  }
}

void CRegionProbe::ClassifyAgainst(const CCurve2d& curve, bool interiorLeft, const std::vector<int>& candidates,
                                   CRegionUse& use) {
  m_breaks.assign({curve.StartT(), curve.EndT()});
  m_overlaps.clear();
  for (const int j : candidates) {
    const Boundary& b = m_curves[j];
    m_contacts.clear();
    FindCurveContacts(curve, *b.curve, m_tol, m_contacts);
    for (const CCurveContact& c : m_contacts) {
      if (!c.overlap) {
        use.touch = true;
        m_breaks.push_back(c.ta);
        continue;
      }
      const double lo = std::min(c.ta, c.taEnd), hi = std::max(c.ta, c.taEnd);
      m_overlaps.push_back({lo, hi});
      m_breaks.push_back(lo);
      m_breaks.push_back(hi);
      const double tb = 0.5 * (c.tb + c.tbEnd);
      const bool sameDirection = curve.GetFirstDer(0.5 * (lo + hi)).Dot(b.curve->GetFirstDer(tb)) > 0;
      if (interiorLeft == (b.interiorLeft == sameDirection))
        ++use.alongSame;
      else
        ++use.alongOpposite;
    }
  }
  std::sort(m_breaks.begin(), m_breaks.end());
  for (size_t i = 0; i + 1 < m_breaks.size(); ++i) {
    const double t0 = m_breaks[i], t1 = m_breaks[i + 1];
    if (!(t1 > t0)) continue;
    const double mid = 0.5 * (t0 + t1);
    if (std::any_of(m_overlaps.begin(), m_overlaps.end(), [&](const Overlap& o) { return o.lo <= mid && mid <= o.hi; }))
      continue;
    switch (Locate(curve.GetPoint(mid))) {
      case kPosInside: use.inside = true; break;
      case kPosOutside: use.outside = true; break;
      case kPosOnBoundary: use.touch = true; break;
      case kPosUndetermined: break;
    }
  }
}

bool Spans(double tol, const CBox2d& a, const CBox2d& b) {
  CBox2d both = a;
  both.Extend(b);
  return tol >= both.Diagonal();
}

namespace {

// Every curve of the region's loops against the other region.
CRegionUse BoundaryAgainst(const CRegionProbe& own, CRegionProbe& other) {
  CRegionUse use;
  other.ClassifyAll(own.Curves(), use);
  return use;
}

}  // namespace

EnRegionRegionPosition CompareRegions(const CRegionEdges& a, const CRegionEdges& b, double tol) {
  if (!a.HasCurves() || !b.HasCurves() || !a.IsFinite() || !b.IsFinite()) return kRegionUndetermined;
  if (!a.Box().Intersects(b.Box(), tol)) return kRegionApart;
  if (Spans(tol, a.Box(), b.Box())) return kRegionEqual;
  CRegionProbe probeA(a, tol), probeB(b, tol);
  const CRegionUse ua = BoundaryAgainst(probeA, probeB), ub = BoundaryAgainst(probeB, probeA);
  if (!ua.Any() || !ub.Any()) return kRegionUndetermined;
  const bool aInB = !ua.outside && !ub.inside && ua.alongOpposite == 0;
  const bool bInA = !ub.outside && !ua.inside && ub.alongOpposite == 0;
  if (aInB && bInA) return kRegionEqual;
  if (aInB) return kRegionAInsideB;
  if (bInA) return kRegionBInsideA;
  if (!ua.inside && !ub.inside && ua.alongSame == 0) return ua.Meets() || ub.Meets() ? kRegionTouching : kRegionApart;
  return kRegionOverlapping;
}

}  // namespace kora
