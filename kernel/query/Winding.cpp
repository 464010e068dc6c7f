#include "query/Winding.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/RefPtr.h"
#include "curves/Arc2d.h"
#include "curves/Line2d.h"
#include "topology/CoedgeList.h"

namespace kora {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

double SegmentDistance(const CVec2d& a, const CVec2d& b, const CVec2d& p) {
  const CVec2d ab = b - a;
  const double len2 = ab.SqLength();
  const double t = len2 > 0 ? std::min(std::max((p - a).Dot(ab) / len2, 0.0), 1.0) : 0.0;
  return (a + ab * t).Distance(p);
}

double ChordAngle(const CVec2d& a, const CVec2d& b, const CVec2d& p) {
  const CVec2d u = a - p, v = b - p;
  return std::atan2(u.Cross(v), u.Dot(v));
}

}  // namespace

void CWindingCounter::AddSegment(const CVec2d& a, const CVec2d& b) {
  if (m_onBoundary) return;
  if (SegmentDistance(a, b, m_p) <= m_tol) {
    m_onBoundary = true;
    return;
  }
  m_angle += ChordAngle(a, b, m_p);
}

void CWindingCounter::Add(const CCurve2d& curve) {
  if (m_onBoundary) return;
  const auto* arc = dynamic_cast<const CArc2d*>(&curve);
  // Lines, and curves too broken to follow, count as their chord.
  if (!curve.IsValid() || dynamic_cast<const CLine2d*>(&curve)) return AddSegment(curve.StartPoint(), curve.EndPoint());
  if (!arc) return AddNumeric(curve);

  const double t = std::min(std::max(arc->GetNearestT(m_p), arc->StartT()), arc->EndT());
  if (arc->GetPoint(t).Distance(m_p) <= m_tol) {
    m_onBoundary = true;
    return;
  }
  const double r = arc->Radius(), s = arc->ClockSign();
  const bool inDisk = m_p.Distance(arc->Center()) < r;
  const CVec2d a = arc->StartPoint(), b = arc->EndPoint();
  if (arc->SweepAngle() > kPi && a.Distance(b) < 1e-9 * r) {
    if (inDisk) m_angle += s * kTwoPi;
    return;
  }
  const CVec2d u = a - m_p, v = b - m_p;
  const double cross = u.Cross(v), dot = u.Dot(v);
  // On the chord between its ends the arc is seen turning half a turn.
  if (cross == 0 && dot < 0) {
    m_angle += s * kPi;
    return;
  }
  // In the segment between chord and arc (the disk on the arc's side of the
  // chord) the arc goes round the point: a full turn more than the chord.
  double angle = std::atan2(cross, dot);
  if (inDisk && s * cross < 0) angle += s * kTwoPi;
  m_angle += angle;
}

void CWindingCounter::AddNumeric(const CCurve2d& curve) {
  struct Piece {
    CInterval<double> range;
    int depth;
  };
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
      m_angle += ChordAngle(a, b, m_p);
      continue;
    }
    if (box.Diagonal() <= m_tol || next.depth >= 60) {
      const CVec2d m = curve.GetPoint(next.range.Middle());
      if (std::min({a.Distance(m_p), b.Distance(m_p), m.Distance(m_p)}) <= m_tol) {
        m_onBoundary = true;
        return;
      }
      m_angle += ChordAngle(a, b, m_p);
      continue;
    }
    const double mid = next.range.Middle();
    stack.push_back({{next.range.lo, mid}, next.depth + 1});
    stack.push_back({{mid, next.range.hi}, next.depth + 1});
  }
}

CWinding CWindingCounter::Result() const {
  CWinding w;
  w.onBoundary = m_onBoundary;
  if (!m_onBoundary && std::isfinite(m_angle)) w.number = static_cast<int>(std::lround(m_angle / kTwoPi));
  return w;
}

CWinding WindingNumber(const CCoedgeList& chain, const CVec2d& p, double tolerance) {
  CWindingCounter counter(p, tolerance);
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    if (const CCurve2d* c = chain.GetCurve(i)) counter.Add(*c);
  if (chain.CoedgeCount() > 0) counter.AddSegment(chain.EndPoint(), chain.StartPoint());
  return counter.Result();
}

}  // namespace kora
