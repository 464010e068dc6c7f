#include "query/RegionEdges.h"

#include <cmath>

#include "curves/Arc2d.h"
#include "query/EdgeGrid.h"
#include "query/Winding.h"

namespace kora {

namespace {

constexpr double kPi = 3.141592653589793;

bool Finite(const CVec2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Visits the curves of a chain as closed path pieces: each curve, then a
// bridge line wherever a curve does not end exactly where the next starts
// (the last one closing on the first). Null curves are skipped.
template <class OnCurve, class OnBridge>
void WalkChain(const CCoedgeList& chain, OnCurve onCurve, OnBridge onBridge) {
  const int n = chain.CoedgeCount();
  int first = -1;
  CVec2d previousEnd;
  for (int i = 0; i < n; ++i) {
    const CCurve2d* c = chain.GetCurve(i);
    if (!c) continue;
    const CVec2d s = c->StartPoint();
    if (first < 0)
      first = i;
    else if (s != previousEnd)
      onBridge(previousEnd, s);
    onCurve(*c);
    previousEnd = c->EndPoint();
  }
  if (first >= 0) {
    const CVec2d s = chain.GetCurve(first)->StartPoint();
    if (s != previousEnd) onBridge(previousEnd, s);
  }
}

bool IsNumericKind(const CCurve2d& c) { return c.Type() != CCurve2d::kLine && c.Type() != CCurve2d::kArc; }

}  // namespace

bool MakeArcEdge(const CCurve2d& curve, CArcEdge& e) {
  const auto* arc = curve.Type() == CCurve2d::kArc ? dynamic_cast<const CArc2d*>(&curve) : nullptr;
  if (!arc) return false;
  e.a = arc->StartPoint();
  e.b = arc->EndPoint();
  e.centre = arc->Center();
  e.radius = arc->Radius();
  e.sign = arc->ClockSign() < 0 ? -1 : 1;
  e.full = arc->SweepAngle() > kPi && e.a.Distance(e.b) <= 1e-12 * e.radius;
  e.box = arc->Box();
  return true;
}

bool ChainWinding(const CCoedgeList& chain, const CVec2d& p, double tol, int& winding) {
  const CWinding w = WindingNumber(chain, p, tol);
  winding += w.number;
  return w.onBoundary;
}

CRegionEdges::CRegionEdges(const CPolygon& polygon) : m_source(&polygon), m_stamp(polygon.Stamp()) {
  int outer = 0;
  for (int i = 0; i < polygon.LoopCount(); ++i) {
    const CLoop* loop = polygon.GetLoop(i);
    const int sign = loop->ClockSign();
    if (i == 0 || sign > 0) outer = i;
    AddLoop(*loop, outer, outer == i ? sign >= 0 : sign < 0);
  }
}

CRegionEdges::CRegionEdges(const CCoedgeList& chain) { AddLoop(chain, 0, chain.ClockSign() >= 0); }

CRegionEdges::~CRegionEdges() = default;

void CRegionEdges::AddLoop(const CCoedgeList& chain, int outer, bool interiorLeft) {
  Loop loop;
  loop.interiorLeft = interiorLeft;
  loop.source = &chain;
  loop.stamp = chain.Stamp();
  loop.outer = outer;
  loop.lineBegin = static_cast<int>(m_lines.size());
  loop.arcBegin = static_cast<int>(m_arcs.size());
  const int index = static_cast<int>(m_loops.size());
  auto addLine = [&](const CVec2d& a, const CVec2d& b) {
    m_lines.push_back({a, b});
    m_lineLoop.push_back(index);
    loop.box.Extend(a);
    loop.box.Extend(b);
    m_finite = m_finite && Finite(a) && Finite(b);
  };
  WalkChain(
      chain,
      [&](const CCurve2d& c) {
        m_hasCurves = true;
        if (IsNumericKind(c)) {
          loop.numeric = true;
          loop.box.Extend(c.Box());
          m_finite = m_finite && c.IsValid();
          return;
        }
        CArcEdge arc;
        if (MakeArcEdge(c, arc)) {
          m_arcs.push_back(arc);
          loop.box.Extend(arc.box);
          m_finite = m_finite && Finite(arc.a) && Finite(arc.b) && Finite(arc.centre) && std::isfinite(arc.radius);
        } else {
          addLine(c.StartPoint(), c.EndPoint());
        }
      },
      addLine);
  loop.lineEnd = static_cast<int>(m_lines.size());
  loop.arcEnd = static_cast<int>(m_arcs.size());
  m_box.Extend(loop.box);
  m_loops.push_back(loop);
}

bool CRegionEdges::Matches(const CPolygon& polygon) const {
  if (!m_source || &polygon != m_source || polygon.Stamp() != m_stamp || polygon.LoopCount() != static_cast<int>(m_loops.size()))
    return false;
  for (int i = 0; i < polygon.LoopCount(); ++i) {
    const CLoop* loop = polygon.GetLoop(i);
    if (loop != m_loops[i].source || loop->Stamp() != m_loops[i].stamp) return false;
  }
  return true;
}

bool CRegionEdges::LoopWinding(int index, const CVec2d& p, double tol, int& winding) const {
  const Loop& loop = m_loops[index];
  if (loop.numeric) return ChainWinding(*loop.source, p, tol, winding);
  for (int i = loop.lineBegin; i < loop.lineEnd; ++i)
    if (CrossLine(m_lines[i], p, tol, winding)) return true;
  for (int i = loop.arcBegin; i < loop.arcEnd; ++i)
    if (CrossArc(m_arcs[i], p, tol, winding)) return true;
  return false;
}

ValuePosition CRegionEdges::Classify(const CVec2d& p, double tol) const {
  if (!m_hasCurves || !m_finite || !Finite(p)) return kPosUndetermined;
  if (!m_box.Contains(p, tol)) return kPosOutside;
  if (m_loops.size() == 1) {
    int w = 0;
    if (LoopWinding(0, p, tol, w)) return kPosOnBoundary;
    return w != 0 ? kPosInside : kPosOutside;
  }
  // Few loops hold most points; windings of the loops whose box leaves p
  // out are 0 without a look.
  constexpr int kSmall = 16;
  int small[kSmall];
  std::vector<int> large;
  int* windings = small;
  if (m_loops.size() > kSmall) {
    large.assign(m_loops.size(), 0);
    windings = large.data();
  }
  for (size_t i = 0; i < m_loops.size(); ++i) {
    windings[i] = 0;
    if (!m_loops[i].box.Contains(p, tol)) continue;
    if (LoopWinding(static_cast<int>(i), p, tol, windings[i])) return kPosOnBoundary;
  }
  return InRegion([&](size_t i) { return windings[i]; }) ? kPosInside : kPosOutside;
}

void CRegionEdges::BuildGrid(double tol) const { m_grid = std::make_unique<CEdgeGrid>(*this, tol); }

}  // namespace kora
