#pragma once
#include "kora/core/Export.h"
#include "kora/core/Geometry.h"
#include "kora/values/Coord3.h"
#include "kora/values/Interval.h"
#include "kora/values/Vec3.h"

namespace kora {

// An oriented plane: a point on it and a unit normal, with a frame whose z
// axis is the normal.
class KORA_API CPlane : public CGeometry {
 public:
  CPlane() = default;
  // A zero or non-finite normal, or a non-finite point, gives an invalid plane.
  CPlane(const CVec3d& point, const CVec3d& normal);
  // The xy plane of the frame, its z axis the normal.
  explicit CPlane(const CCoord3d& frame);
  // The plane through point spanned by u and v (normal u × v), with the
  // patch point + s·Û + t·V̂ for s in uRange and t in vRange (Û, V̂ the unit
  // spans). Parallel, zero or non-finite spans give an invalid plane.
  CPlane(const CVec3d& point, const CVec3d& u, const CVec3d& v, const CInterval<double>& uRange,
         const CInterval<double>& vRange);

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
  // The unit spans and their ranges; a plane made from a normal spans its
  // frame's x and y axes over the whole line.
  const CVec3d& USpan() const { return m_u; }
  const CVec3d& VSpan() const { return m_v; }
  const CInterval<double>& URange() const { return m_uRange; }
  const CInterval<double>& VRange() const { return m_vRange; }

 private:
  void SpanFrameAxes();

  CCoord3d m_frame;
  CVec3d m_u{1, 0, 0};
  CVec3d m_v{0, 1, 0};
  CInterval<double> m_uRange{-1e300, 1e300};
  CInterval<double> m_vRange{-1e300, 1e300};
  bool m_valid = true;
};

}  // namespace kora
