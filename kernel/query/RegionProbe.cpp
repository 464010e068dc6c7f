#include "query/RegionProbe.h"

#include <algorithm>

#include "query/EdgeGrid.h"

namespace kora {

namespace {
// Regions with more lines than this get a grid for their piece tests.
constexpr std::size_t kGridLines = 64;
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
  m_breaks.assign({curve.StartT(), curve.EndT()});
  m_overlaps.clear();
  for (const Boundary& b : m_curves) {
    if (!b.box.Intersects(box)) continue;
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

namespace {

// Every curve of the region's loops against the other region.
CRegionUse BoundaryAgainst(const CRegionProbe& own, CRegionProbe& other) {
  CRegionUse use;
  for (const auto& b : own.Curves()) other.Classify(*b.curve, b.interiorLeft, use);
  return use;
}

}  // namespace

EnRegionRegionPosition CompareRegions(const CRegionEdges& a, const CRegionEdges& b, double tol) {
  if (!a.HasCurves() || !b.HasCurves() || !a.IsFinite() || !b.IsFinite()) return kRegionUndetermined;
  if (!a.Box().Intersects(b.Box(), tol)) return kRegionApart;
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
