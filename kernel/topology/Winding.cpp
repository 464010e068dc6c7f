#include "kora/topology/Winding.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/RayCrossing.h"
#include "kora/topology/CoedgeList.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {

bool NearSegment(const CVec2d& a, const CVec2d& b, const CVec2d& p, double tol) {
  if (p.x < std::min(a.x, b.x) - tol || p.x > std::max(a.x, b.x) + tol || p.y < std::min(a.y, b.y) - tol ||
      p.y > std::max(a.y, b.y) + tol)
    return false;
  const CVec2d ab = b - a;
  const double len2 = ab.SqLength();
  const double t = len2 > 0 ? std::min(std::max((p - a).Dot(ab) / len2, 0.0), 1.0) : 0.0;
  return (a + ab * t).SqDistance(p) <= tol * tol;
}

double ChordAngle(const CVec2d& a, const CVec2d& b, const CVec2d& p) {
  const CVec2d u = a - p, v = b - p;
  return std::atan2(u.Cross(v), u.Dot(v));
}

// Polar angle of v in (0, 2π], cut along +x: a point at the ray's height lies below it.
double PolarAngle(const CVec2d& v) {
  if (v.y > 0) return std::atan2(v.y, v.x);
  if (v.y == 0) return v.x < 0 ? kPi : kTwoPi;
  return kTwoPi + std::atan2(v.y, v.x);
}

}  // namespace

void CWindingCounter::Join(const CVec2d& start, const CVec2d& end) {
  if (m_any)
    m_crossings += RayCrossing(m_last, start, m_p);
  else
    m_first = start;
  m_last = end;
  m_any = true;
}

void CWindingCounter::AddTurning(const CVec2d& a, const CVec2d& b, double angle) {
  const double turns = (angle - (PolarAngle(b - m_p) - PolarAngle(a - m_p))) / kTwoPi;
  if (!std::isfinite(turns)) {
    m_broken = true;
    return;
  }
  m_crossings += static_cast<int>(std::lround(turns));
}

void CWindingCounter::AddSegment(const CVec2d& a, const CVec2d& b) {
  Join(a, b);
  if (m_onBoundary) return;
  if (NearSegment(a, b, m_p, m_tol)) {
    m_onBoundary = true;
    return;
  }
  if (!a.IsFinite() || !b.IsFinite()) m_broken = true;
  m_crossings += RayCrossing(a, b, m_p);
}

void CWindingCounter::Add(const CCurve2d& curve) {
  if (typeid(curve) == typeid(CLine2d)) {
    const auto& line = static_cast<const CLine2d&>(curve);
    return AddSegment(line.StartPoint(), line.EndPoint());
  }
  const auto* arc = dynamic_cast<const CArc2d*>(&curve);
  // Curves too broken to follow count as their chord.
  if (!curve.IsValid() || dynamic_cast<const CLine2d*>(&curve)) return AddSegment(curve.StartPoint(), curve.EndPoint());
  const CVec2d a = curve.StartPoint(), b = curve.EndPoint();
  Join(a, b);
  if (m_onBoundary) return;
  if (arc) return AddArc(*arc);
  const double angle = NumericAngle(curve);
  if (!m_onBoundary) AddTurning(a, b, angle);
}

void CWindingCounter::AddArc(const CArc2d& arc) {
  const double t = std::min(std::max(arc.GetNearestT(m_p), arc.StartT()), arc.EndT());
  if (arc.GetPoint(t).SqDistance(m_p) <= m_tol * m_tol) {
    m_onBoundary = true;
    return;
  }
  const double r = arc.Radius(), s = arc.ClockSign();
  const bool inDisk = m_p.SqDistance(arc.Center()) < r * r;
  const CVec2d a = arc.StartPoint(), b = arc.EndPoint();
  if (arc.SweepAngle() > kPi && a.Distance(b) < 1e-9 * r) return AddTurning(a, b, inDisk ? s * kTwoPi : 0.0);
  const CVec2d u = a - m_p, v = b - m_p;
  const double cross = u.Cross(v), dot = u.Dot(v);
  // On the chord between its ends the arc is seen turning half a turn.
  if (cross == 0 && dot < 0) return AddTurning(a, b, s * kPi);
  // In the segment between chord and arc (the disk on the arc's side of the
  // chord) the arc goes round the point: a full turn more than the chord.
  double angle = std::atan2(cross, dot);
  if (inDisk && s * cross < 0) angle += s * kTwoPi;
  AddTurning(a, b, angle);
}

double CWindingCounter::NumericAngle(const CCurve2d& curve) {
  struct Piece {
    CInterval<double> range;
    int depth;
  };
  double angle = 0;
  CRefPtr<CCurve2d> piece(curve.Clone());
  std::vector<Piece> stack{{curve.Range(), 0}};
  while (!stack.empty()) {
    const Piece next = stack.back();
    stack.pop_back();
    const CVec2d a = curve.GetPoint(next.range.lo), b = curve.GetPoint(next.range.hi);
    piece->SetRange(next.range);
    const CBox2d box = piece->Box();
    // A piece inside a box that leaves the point out turns by less than half
    // a turn about it, which its chord's angle gives exactly.
    if (!box.Contains(m_p, m_tol)) {
      angle += ChordAngle(a, b, m_p);
      continue;
    }
    if (box.Diagonal() <= m_tol || next.depth >= 60) {
      const CVec2d m = curve.GetPoint(next.range.Middle());
      if (std::min({a.Distance(m_p), b.Distance(m_p), m.Distance(m_p)}) <= m_tol) {
        m_onBoundary = true;
        return angle;
      }
      angle += ChordAngle(a, b, m_p);
      continue;
    }
    const double mid = next.range.Middle();
    stack.push_back({{next.range.lo, mid}, next.depth + 1});
    stack.push_back({{mid, next.range.hi}, next.depth + 1});
  }
  return angle;
}

CWinding CWindingCounter::Result() const {
  CWinding w;
  w.onBoundary = m_onBoundary;
  if (m_onBoundary || m_broken || !m_any) return w;
  if (NearSegment(m_last, m_first, m_p, m_tol)) {
    w.onBoundary = true;
    return w;
  }
  w.number = m_crossings + RayCrossing(m_last, m_first, m_p);
  return w;
}

CWinding WindingNumber(const CCoedgeList& chain, const CVec2d& p, double tolerance) {
  CWindingCounter counter(p, tolerance);
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    if (const CCurve2d* c = chain.GetCurve(i)) counter.Add(*c);
  return counter.Result();
}

}  // namespace kora
