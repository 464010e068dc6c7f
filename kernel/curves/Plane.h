#pragma once
#include "kora/core/Geometry.h"
#include "kora/values/Coord3.h"
#include "kora/values/Vec3.h"

namespace kora {

// An oriented plane: a point on it and a unit normal, with a frame whose z
// axis is the normal.
class CPlane : public CGeometry {
 public:
  CPlane() = default;
  // A zero or non-finite normal, or a non-finite point, gives an invalid plane.
  CPlane(const CVec3d& point, const CVec3d& normal);
  // The xy plane of the frame, its z axis the normal.
  explicit CPlane(const CCoord3d& frame);

  CPlane* Clone() const override { return new CPlane(*this); }
  // Points on the positive side stay on the positive side, reflections included.
  bool Transform(const CMatrix4<double>& m) override;

  const CVec3d& Pos() const { return m_frame.O; }
  const CVec3d& GetNormal() const { return m_frame.Z; }
  const CCoord3d& Frame() const { return m_frame; }
  // Positive on the side the normal points to.
  double SignedDistance(const CVec3d& p) const { return (p - m_frame.O).Dot(m_frame.Z); }
  CVec3d Project(const CVec3d& p) const { return p - m_frame.Z * SignedDistance(p); }
  bool IsValid() const { return m_valid; }

 private:
  CCoord3d m_frame;
  bool m_valid = true;
};

}  // namespace kora
