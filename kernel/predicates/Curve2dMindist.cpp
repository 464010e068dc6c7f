#include "kora/predicates/Curve2dMindist.h"

#include <cmath>
#include <limits>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

CCurve2dMindist::CCurve2dMindist(const CCurve2d* curve, bool bounded)
    : m_curve(curve),
      m_line(dynamic_cast<const CLine2d*>(curve)),
      m_arc(dynamic_cast<const CArc2d*>(curve)),
      m_bounded(bounded),
      m_point(kNaN, kNaN),
      m_param(kNaN),
      m_distance(kNaN) {}

void CCurve2dMindist::SetQueryPoint(const CVec2d& p) {
  if (!m_curve) return;
  if (m_line)
    NearestOnLine(p);
  else if (m_arc)
    NearestOnArc(p);
  else
    NearestByCurve(p);
  // sqrt is several times cheaper than hypot; hypot only where the square overflows.
  const double sq = p.SqDistance(m_point);
  m_distance = std::isfinite(sq) ? std::sqrt(sq) : p.Distance(m_point);
}

bool CCurve2dMindist::GetPointOnCurve(CVec2d& point, CVec2d& firstDerivative) const {
  if (!m_curve) return false;
  point = m_point;
  firstDerivative = m_curve->GetFirstDer(m_param);
  return true;
}

void CCurve2dMindist::NearestOnLine(const CVec2d& p) {
  double t = m_line->Dir().Dot(p - m_line->Pos());
  // A line made from one point (a zero range, IsValid false) has a made-up
  // direction and no carrier to prolong: unbounded it is still that point.
  if (m_bounded || (m_line->StartT() == m_line->EndT() && !m_line->IsValid())) {
    if (t < m_line->StartT()) t = m_line->StartT();
    if (t > m_line->EndT()) t = m_line->EndT();
  }
  m_param = t;
  m_point = m_line->Pos() + m_line->Dir() * t;
}

void CCurve2dMindist::NearestOnArc(const CVec2d& p) {
  const CVec2d& centre = m_arc->Center();
  const double radius = m_arc->Radius();
  const CVec2d v = p - centre;
  const double lo = m_arc->StartT();
  const double hi = m_arc->EndT();
  if (!(v.SqLength() > 0) || !(radius > 0)) {
    // Every point of the circle is equally near (or the arc is a point).
    m_param = lo;
    m_point = m_arc->StartPoint();
    return;
  }
  // The parameter of p's direction, first brought into [lo, lo + period).
  const double period = kTwoPi * radius;
  const double sign = m_arc->ClockSign() < 0 ? -1.0 : 1.0;
  double t = sign * radius * std::atan2(v.y, v.x);
  t -= std::floor((t - lo) / period) * period;
  if (t < lo) t += period;
  if (t >= lo + period) t -= period;
  if (t > hi) {
    if (m_bounded) {
      NearestEnd(p);
      return;
    }
    // Off the arc: the representative of the direction nearest the range.
    if (t - hi > lo - (t - period)) t -= period;
  }
  m_param = t;
  m_point = centre + v * (radius / v.Length());
}

void CCurve2dMindist::NearestByCurve(const CVec2d& p) {
  const double t = m_curve->GetNearestT(p);
  if (!m_bounded) {
    m_param = t;
    m_point = m_curve->GetPoint(t);
    return;
  }
  NearestEnd(p);
  if (m_curve->Range().Contains(t)) {
    const CVec2d q = m_curve->GetPoint(t);
    if (p.SqDistance(q) < p.SqDistance(m_point)) {
      m_param = t;
      m_point = q;
    }
  }
}

void CCurve2dMindist::NearestEnd(const CVec2d& p) {
  const CVec2d start = m_curve->StartPoint();
  const CVec2d end = m_curve->EndPoint();
  const bool atEnd = p.SqDistance(end) < p.SqDistance(start);
  m_param = atEnd ? m_curve->EndT() : m_curve->StartT();
  m_point = atEnd ? end : start;
}

}  // namespace kora
