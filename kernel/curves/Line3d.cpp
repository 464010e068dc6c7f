/*
 * Builds, maps, bounds and reverses a space segment held as a base point, unit direction and
 * length-based range.
 */
#include "kora/curves/Line3d.h"

#include <cmath>

namespace kora {

CLine3d::CLine3d(const CVec3d& start, const CVec3d& end) : m_pos(start), m_dir(end - start) {
  m_range.hi = m_dir.Normalize();
}

bool CLine3d::Transform(const CMatrix4<double>& m) {
  // Only affine matrices pass, so the line stretches by one factor and the range scales with it:
  // at scale 2, [1, 4] becomes [2, 8].
  if (m.m[0][3] != 0 || m.m[1][3] != 0 || m.m[2][3] != 0 || m.m[3][3] != 1) return false;
  CVec3d dir = m.TransformVector(m_dir);
  const double scale = dir.Normalize();
  const CVec3d pos = m.TransformPoint(m_pos);
  if (!(scale > 0) || !pos.IsFinite()) return false;
  m_pos = pos;
  m_dir = dir;
  m_range = {m_range.lo * scale, m_range.hi * scale};
  return true;
}

CBox3<double> CLine3d::Box() const {
  CBox3<double> box;
  box.Extend(StartPoint());
  box.Extend(EndPoint());
  return box;
}

void CLine3d::Reverse() {
  m_dir = -m_dir;
  m_range = {-m_range.hi, -m_range.lo};
}

bool CLine3d::IsValid() const {
  // Equal bounds fail here, unlike in the planar line.
  return m_pos.IsFinite() && m_dir.IsFinite() && std::fabs(m_dir.SqLength() - 1) < 1e-12 && std::isfinite(m_range.lo) &&
         std::isfinite(m_range.hi) && m_range.hi > m_range.lo;
}

}  // namespace kora
