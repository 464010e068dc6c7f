#include "kora/curves/Plane.h"

#include <cmath>

#include "kora/values/Tolerance.h"

namespace kora {

namespace {
bool IsUnit(const CVec3d& v) { return std::fabs(v.SqLength() - 1) < 1e-12; }
}  // namespace

CPlane::CPlane(const CVec3d& point, const CVec3d& normal) : m_frame(CCoord3d::FromNormal(point, normal)) {
  CVec3d n = normal;
  m_valid = point.IsFinite() && n.Normalize() > 0 && m_frame.O.IsFinite();
  SpanFrameAxes();
}

CPlane::CPlane(const CCoord3d& frame) : m_frame(frame) {
  m_valid = frame.O.IsFinite() && frame.X.IsFinite() && frame.Y.IsFinite() && IsUnit(frame.Z) && IsUnit(frame.X);
  SpanFrameAxes();
}

CPlane::CPlane(const CVec3d& point, const CVec3d& u, const CVec3d& v, const CInterval<double>& uRange,
               const CInterval<double>& vRange)
    : m_frame(point, u, v), m_u(u.Normalized()), m_v(v.Normalized()), m_uRange(uRange), m_vRange(vRange) {
  CVec3d n = u.Cross(v);
  const double scale = u.Length() * v.Length();
  // Spans closer to parallel than the angle tolerance span no plane.
  m_valid = point.IsFinite() && u.IsFinite() && v.IsFinite() && scale > 0 &&
            n.Length() > g_AngleEpsilon * scale && n.Normalize() > 0 && !uRange.IsEmpty() && !vRange.IsEmpty();
}

void CPlane::SpanFrameAxes() {
  m_u = m_frame.X;
  m_v = m_frame.Y;
}

bool CPlane::Transform(const CMatrix4<double>& m) {
  if (m.m[0][3] != 0 || m.m[1][3] != 0 || m.m[2][3] != 0 || m.m[3][3] != 1) return false;
  const CVec3d origin = m.TransformPoint(m_frame.O);
  const CVec3d x = m.TransformVector(m_frame.X), y = m.TransformVector(m_frame.Y);
  // The image normal is along x × y; a reflection turns it so that the
  // positive side maps to the positive side.
  CVec3d normal = x.Cross(y);
  if (m.LinearDeterminant() < 0) normal = -normal;
  if (normal.Normalize() == 0 || !origin.IsFinite()) return false;
  CVec3d xAxis = x;
  if (xAxis.Normalize() == 0) return false;
  m_frame = CCoord3d(origin, xAxis, normal.Cross(xAxis));
  // The spans follow the map; their ranges stay as they are.
  m_u = m.TransformVector(m_u).Normalized();
  m_v = m.TransformVector(m_v).Normalized();
  return true;
}

}  // namespace kora
