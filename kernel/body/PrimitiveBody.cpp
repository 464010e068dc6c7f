#include "kora/body/PrimitiveBody.h"

#include <cmath>

namespace kora {

CPrimitiveBody::CPrimitiveBody(Kind kind, const CCoord3d& frame, double radius, double topRadius, double height)
    : CBody(kPrimitiveBody), m_kind(kind), m_frame(frame), m_radius(radius), m_topRadius(topRadius), m_height(height) {}

bool CPrimitiveBody::TransformData(const CMatrix4<double>& m) {
  const double scale = std::cbrt(std::fabs(m.LinearDeterminant()));
  // Body::Transform reaches here only for maps it could apply; a sphere or
  // cone stays one only under a similarity.
  const CVec3d x = m.TransformVector(m_frame.X), y = m.TransformVector(m_frame.Y);
  if (std::fabs(x.Length() - scale) > 1e-9 * scale || std::fabs(y.Length() - scale) > 1e-9 * scale ||
      std::fabs(x.Dot(y)) > 1e-9 * scale * scale)
    return false;
  m_frame.Transform(m);
  m_radius *= scale;
  m_topRadius *= scale;
  m_height *= scale;
  return true;
}

}  // namespace kora
