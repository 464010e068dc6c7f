/*
 * Counts signed ray crossings for a chain fed in curve by curve. Add sorts curves into lines, arcs
 * and the rest; lines and arcs are held back until Next passes the following start to Settle,
 * while the rest are turned into crossings at once by NumericAngle and AddTurning. All routes add
 * to m_crossings, and m_onBoundary or m_broken overrides that sum in the end. Result closes the
 * chain on a copy, so more curves can be added afterwards.
 */
#include "kora/topology/Winding.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/detail/EdgeTests.h"
#include "kora/topology/CoedgeList.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {

// Signed angle from a to b as seen from p, at most half a turn either way.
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

void CWindingCounter::CountSegment(const CVec2d& a, const CVec2d& b) {
  // Once the point is on the boundary the count is no longer reported, so further work is skipped.
  if (m_onBoundary) return;
  if (!a.IsFinite() || !b.IsFinite()) m_broken = true;
  if (BesideBand(a.y, b.y, m_p.y - m_tol, m_p.y + m_tol)) return;
  m_onBoundary = CrossLineStep<true>(a, b, m_p, m_tol, m_crossings);
}

void CWindingCounter::Settle(const CVec2d& next) {
  // A curve of another kind was already counted with its own end, so that end must stay put and
  // only an exact match closes it. For lines and arcs the joint is closed before they are counted.
  const bool closed = m_kind == kOther ? m_end == next : CloseJoint(m_end, next);
  if (m_kind == kLine) {
    CountSegment(m_start, m_end);
  } else if (m_kind == kArc && !m_onBoundary) {
    m_arc.a = m_start;
    m_arc.b = m_end;
    // The end may have moved at the joint, so the box has to cover it before the crossing test.
    m_arc.box.Extend(m_end);
    if (!m_start.IsFinite() || !m_end.IsFinite() || !m_arc.centre.IsFinite() || !std::isfinite(m_arc.radius))
      m_broken = true;
    m_onBoundary = CrossArc(m_arc, m_p, m_tol, m_crossings);
  }
  // A gap that remains is counted as a straight edge, which keeps the chain closed.
  if (!closed) CountSegment(m_end, next);
}

void CWindingCounter::Next(const CVec2d& start) {
  if (m_any)
    Settle(start);
  else
    m_first = start;
  m_any = true;
}

void CWindingCounter::AddTurning(const CVec2d& a, const CVec2d& b, double angle) {
  // What the swept angle has beyond the change in polar angle is a whole number of turns, one per
  // crossing of the ray. From (1, 0) to (0, 1) about the origin the sweep is π/2 and the polar
  // angle goes from 2π to π/2, so the result is (π/2 + 3π/2) / 2π = 1.
  const double turns = (angle - (PolarAngle(b - m_p) - PolarAngle(a - m_p))) / kTwoPi;
  if (!std::isfinite(turns)) {
    m_broken = true;
    return;
  }
  m_crossings += static_cast<int>(std::lround(turns));
}

void CWindingCounter::AddSegment(const CVec2d& a, const CVec2d& b) {
  Next(a);
  m_kind = kLine;
  m_start = a;
  m_end = b;
}

void CWindingCounter::Add(const CCurve2d& curve) {
  if (typeid(curve) == typeid(CLine2d)) {
    const auto& line = static_cast<const CLine2d&>(curve);
    return AddSegment(line.StartPoint(), line.EndPoint());
  }
  // Curves too broken to follow count as their chord.
  if (!curve.IsValid() || dynamic_cast<const CLine2d*>(&curve)) return AddSegment(curve.StartPoint(), curve.EndPoint());
  const CVec2d a = curve.StartPoint(), b = curve.EndPoint();
  CArcEdge arc;
  const bool isArc = MakeArcEdge(curve, arc);
  if (!isArc && !m_onBoundary) {
    const double angle = NumericAngle(curve);
    // NumericAngle may just have found the point on the curve, and then its angle is only a
    // partial sum.
    if (!m_onBoundary) AddTurning(a, b, angle);
  }
  // Must come before the assignments below, because Settle still reads the previous curve's kind,
  // ends and arc.
  Next(a);
  m_kind = isArc ? kArc : kOther;
  m_start = a;
  m_end = b;
  if (isArc) m_arc = arc;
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
    // Splitting ends once the piece is no larger than the tolerance or has been halved 60 times,
    // so a point on the curve cannot keep it going forever.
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
  if (!m_any) return w;
  CWindingCounter closed(*this);
  // Settles the last curve against the first start, counting the closing gap too. A lone segment
  // is thus followed there and back, and its crossings cancel.
  closed.Settle(m_first);
  w.onBoundary = closed.m_onBoundary;
  // Non-finite input leaves the number at 0 instead of a count that means nothing.
  if (!w.onBoundary && !closed.m_broken && m_p.IsFinite()) w.number = closed.m_crossings;
  return w;
}

CWinding WindingNumber(const CCoedgeList& chain, const CVec2d& p, double tolerance) {
  CWindingCounter counter(p, tolerance);
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    if (const CCurve2d* c = chain.GetCurve(i)) counter.Add(*c);
  return counter.Result();
}

}  // namespace kora
