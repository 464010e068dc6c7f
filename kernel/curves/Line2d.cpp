/*
 * Implements a line segment as a base point, a unit direction and a range measured in length. The
 * unit direction makes parameter differences true distances, so nearest points, lengths and area
 * terms have closed forms. Set and Transform normalise the new direction and fit the range to it.
 */
#include "kora/curves/Line2d.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/detail/PlanarMap.h"

namespace kora {

CLine2d::CLine2d(const CVec2d& start, const CVec2d& end) { Set(start, end); }

CLine2d::CLine2d(const CVec2d& pos, const CVec2d& dir, const CInterval<double>& range)
    : CCurve2d(range), m_pos(pos), m_dir(dir) {
  // A zero or non-finite direction stays as it is, so that IsValid reports it.
  m_dir.Normalize();
}

void CLine2d::Set(const CVec2d& start, const CVec2d& end) {
  m_pos = start;
  m_dir = end - start;
  const double length = m_dir.Normalize();
  m_degenerate = !(length > 0);
  if (m_degenerate) m_dir = {1, 0};
  m_range = {0, length};
}

// The kept end is computed before Set replaces the base point; parameters then restart at 0.
void CLine2d::SetStartPt(const CVec2d& p) { Set(p, EndPoint()); }

void CLine2d::SetEndPt(const CVec2d& p) { Set(StartPoint(), p); }

// Projection onto the unit direction, not clamped to the range.
double CLine2d::GetNearestT(const CVec2d& p, double) const { return (p - m_pos).Dot(m_dir); }

double CLine2d::Length(double t1, double t2) const { return std::fabs(t2 - t1); }

CBox2d CLine2d::Box() const {
  CBox2d box;
  box.Extend(StartPoint());
  box.Extend(EndPoint());
  return box;
}

bool CLine2d::DoubleExtend() {
  const double grow = std::max(1e6 * Length(), 1e6);
  return SetRange({StartT() - grow, EndT() + grow});
}

bool CLine2d::Offset(double d) {
  if (!std::isfinite(d)) return false;
  m_pos += m_dir.Perp() * d;
  return true;
}

void CLine2d::Reverse() {
  // The same base point walked backwards: exact, no rounding of the ends.
  m_dir = -m_dir;
  // The point at t is now at −t, so [2, 5] becomes [−5, −2].
  m_range = {-m_range.hi, -m_range.lo};
}

bool CLine2d::Transform(const CMatrix4<double>& m) {
  const CPlanarMap map(m);
  if (!map.affine) return false;
  CVec2d dir = map.Vector(m_dir);
  const double scale = dir.Normalize();
  const CVec2d pos = map.Point(m_pos);
  // Results are checked before any member changes, so a failure leaves the line as it was.
  if (!(scale > 0) || !pos.IsFinite()) return false;
  // An affine map stretches a line uniformly, so lengths along it scale by one factor.
  m_pos = pos;
  m_dir = dir;
  m_range = {m_range.lo * scale, m_range.hi * scale};
  return true;
}

double CLine2d::AreaTerm() const { return 0.5 * StartPoint().Cross(EndPoint()); }

CVec2d CLine2d::CentroidTerm() const {
  const CVec2d s = StartPoint(), e = EndPoint();
  // The triangle from the origin to both ends has centroid (s + e) / 3 and signed area s × e / 2,
  // hence the 6.
  return (s + e) * (s.Cross(e) / 6.0);
}

bool CLine2d::IsValid() const {
  return !m_degenerate && m_pos.IsFinite() && m_dir.IsFinite() && std::fabs(m_dir.SqLength() - 1) < 1e-12 &&
         std::isfinite(m_range.lo) && std::isfinite(m_range.hi) && m_range.lo <= m_range.hi;
}

}  // namespace kora
