#include "kora/query/detail/RegionEdges.h"

#include <algorithm>
#include <cmath>

#include "kora/query/detail/EdgeGrid.h"
#include "kora/topology/Winding.h"

namespace kora {

namespace {

bool Finite(const CVec2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool IsNumericKind(const CCurve2d& c) { return c.Type() != CCurve2d::kLine && c.Type() != CCurve2d::kArc; }

}  // namespace

bool ChainWinding(const CCoedgeList& chain, const CVec2d& p, double tol, int& winding) {
  const CWinding w = WindingNumber(chain, p, tol);
  winding += w.number;
  return w.onBoundary;
}

CRegionEdges::CRegionEdges(const CPolygon& polygon) : m_source(&polygon), m_stamp(polygon.Stamp()) {
  // A curve gives a line or an arc, mostly without a gap to bridge.
  size_t curves = 0;
  for (int i = 0; i < polygon.LoopCount(); ++i) curves += polygon.GetLoop(i)->CoedgeCount();
  m_lines.reserve(curves);
  m_lineLoop.reserve(curves);
  m_xs.reserve(curves + polygon.LoopCount() * (1 + kPolylinePadding));
  m_ys.reserve(curves + polygon.LoopCount() * (1 + kPolylinePadding));
  int outer = 0;
  for (int i = 0; i < polygon.LoopCount(); ++i) {
    const CLoop* loop = polygon.GetLoop(i);
    const int sign = loop->ClockSign();
    if (i == 0 || sign > 0) outer = i;
    AddLoop(*loop, outer, outer == i ? sign >= 0 : sign < 0);
  }
  m_polyline = m_loops.size() == 1 && m_loops[0].vertexBegin >= 0 && m_finite;
  if (m_polyline) m_polylineArrays = Polyline(0);
}

CRegionEdges::CRegionEdges(const CCoedgeList& chain) {
  AddLoop(chain, 0, chain.ClockSign() >= 0);
  m_polyline = m_loops[0].vertexBegin >= 0 && m_finite;
  if (m_polyline) m_polylineArrays = Polyline(0);
}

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
    m_lines.emplace_back(a, b);
    m_lineLoop.push_back(index);
    loop.box.Extend(a);
    loop.box.Extend(b);
    m_finite = m_finite && Finite(a) && Finite(b);
  };
  std::vector<const CCurve2d*> curves;
  curves.reserve(chain.CoedgeCount());
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    if (const CCurve2d* c = chain.GetCurve(i)) curves.push_back(c);
  for (const CCurve2d* c : curves) {
    m_hasCurves = true;
    if (IsNumericKind(*c)) loop.numeric = true;
  }
  if (loop.numeric) {
    for (const CCurve2d* c : curves) {
      loop.box.Extend(c->Box());
      m_finite = m_finite && c->IsValid() && c->StartPoint().IsFinite() && c->EndPoint().IsFinite();
    }
  }
  // The path must close exactly for the crossing count to be a winding
  // number: joints closed by CloseJoint, a real gap (and the gap of an open
  // chain) bridged by a line.
  for (size_t i = 0; i < curves.size() && !loop.numeric; ++i) {
    const CCurve2d& c = *curves[i];
    const CVec2d start = c.StartPoint(), next = curves[(i + 1) % curves.size()]->StartPoint();
    CVec2d end = c.EndPoint();
    const bool closed = CloseJoint(end, next);
    CArcEdge arc;
    if (MakeArcEdge(c, arc)) {
      arc.a = start;
      arc.b = end;
      arc.box.Extend(end);
      m_arcs.push_back(arc);
      m_arcLoop.push_back(index);
      loop.box.Extend(arc.box);
      m_finite = m_finite && Finite(arc.a) && Finite(arc.b) && Finite(arc.centre) && std::isfinite(arc.radius);
    } else {
      addLine(start, end);
    }
    if (!closed) addLine(end, next);
  }
  loop.lineEnd = static_cast<int>(m_lines.size());
  loop.arcEnd = static_cast<int>(m_arcs.size());
  loop.arcRunBegin = static_cast<int>(m_arcRuns.size());
  for (int s = loop.arcBegin; s < loop.arcEnd; s += kPolylineRun) {
    CBox2d run;
    for (int i = s; i < std::min(s + kPolylineRun, loop.arcEnd); ++i) run.Extend(m_arcs[i].box);
    m_arcRuns.push_back(run);
  }
  // Consecutive lines share their ends exactly (closed above), so a loop of
  // lines is its vertices.
  if (!loop.numeric && loop.arcEnd == loop.arcBegin && loop.lineEnd > loop.lineBegin) {
    loop.vertexBegin = static_cast<int>(m_xs.size());
    loop.runBegin = static_cast<int>(m_runs.size());
    const int vertices = loop.lineEnd - loop.lineBegin + 1;
    for (int i = 0; i < vertices + kPolylinePadding; ++i) {
      const CVec2d& v = m_lines[i < vertices - 1 ? loop.lineBegin + i : loop.lineBegin].a;
      m_xs.push_back(v.x);
      m_ys.push_back(v.y);
    }
    for (int s = loop.lineBegin; s < loop.lineEnd; s += kPolylineRun) {
      CBox2d run;
      for (int i = s; i < std::min(s + kPolylineRun, loop.lineEnd); ++i) {
        run.Extend(m_lines[i].a);
        run.Extend(m_lines[i].b);
      }
      m_runs.push_back(run);
    }
  }
  m_box.Extend(loop.box);
  m_loops.push_back(loop);
}

bool CRegionEdges::LoopWinding(int index, const CVec2d& p, double tol, int& winding) const {
  const Loop& loop = m_loops[index];
  if (loop.numeric) return ChainWinding(*loop.source, p, tol, winding);
  if (loop.vertexBegin >= 0) return CrossPolyline(Polyline(index), p, tol, winding);
  const double below = p.y - tol, above = p.y + tol;
  int count = 0;
  for (const CLineEdge *e = m_lines.data() + loop.lineBegin, *end = m_lines.data() + loop.lineEnd; e != end; ++e) {
    if (BesideBand(e->a.y, e->b.y, below, above)) continue;
    if (CrossLineStep<true>(e->a, e->b, p, tol, count)) return true;
  }
  winding += count;
  // Arcs by runs as the polylines' edges go: a run whose box lies beside p
  // adds nothing, one wholly right of it adds its chords' crossings (p lies
  // in no circular segment there), the others go arc by arc.
  for (int s = loop.arcBegin, k = loop.arcRunBegin; s < loop.arcEnd; s += kPolylineRun, ++k) {
    const CBox2d& box = m_arcRuns[k];
    if (p.x > box.max.x + tol || box.max.y < below || box.min.y > above) continue;
    const CArcEdge *e = m_arcs.data() + s, *end = m_arcs.data() + std::min(s + kPolylineRun, loop.arcEnd);
    if (p.x < box.min.x - tol) {
      for (; e != end; ++e) winding += static_cast<int>(e->b.y > p.y) - static_cast<int>(e->a.y > p.y);
      continue;
    }
    for (; e != end; ++e)
      if (CrossArc(*e, p, tol, winding)) return true;
  }
  return false;
}

ValuePosition CRegionEdges::ClassifyLoops(const CVec2d& p, double tol) const {
  if (!m_hasCurves || !m_finite || !Finite(p)) return kPosUndetermined;
  if (!m_box.Contains(p, tol)) return kPosOutside;
  // InRegion read loop by loop, without keeping the windings: an outer loop
  // and its holes come one after the other. Every loop near p is still
  // asked, for the boundary; a loop whose box leaves p out winds 0 about it.
  bool inside = false, inGroup = false;
  for (size_t i = 0; i < m_loops.size(); ++i) {
    int winding = 0;
    if (m_loops[i].box.Contains(p, tol) && LoopWinding(static_cast<int>(i), p, tol, winding)) return kPosOnBoundary;
    if (m_loops[i].outer == static_cast<int>(i)) {
      inside = inside || inGroup;
      inGroup = winding != 0;
    } else if (winding != 0) {
      inGroup = false;
    }
  }
  return InsideOrOutside(inside || inGroup);
}

bool CRegionEdges::HasNumericLoops() const {
  return std::any_of(m_loops.begin(), m_loops.end(), [](const Loop& l) { return l.numeric; });
}

void CRegionEdges::BuildGrid(double tol) const {
  if (m_hasCurves && m_finite && !HasNumericLoops()) m_grid = std::make_unique<CEdgeGrid>(*this, tol);
}

}  // namespace kora
