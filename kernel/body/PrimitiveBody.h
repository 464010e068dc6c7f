#pragma once
#include "kora/body/Body.h"
#include "kora/core/Export.h"
#include "kora/values/Coord3.h"

namespace kora {

// A sphere or a cone (type code 1405), made by GBodyBuilder::SphereBody and
// ConeBody. The frame's origin is the sphere's centre or the cone's base
// centre and its z axis the sphere's polar axis or the cone's axis.
class KORA_API CPrimitiveBody : public CBody {
 public:
  enum Kind { kSphere = 1, kCone = 2 };

  CPrimitiveBody* Clone() const override { return new CPrimitiveBody(*this); }
  Kind PrimitiveKind() const { return m_kind; }
  const CCoord3d& Frame() const { return m_frame; }
  // The sphere's radius, or the cone's base radius.
  double Radius() const { return m_radius; }
  // The cone's top radius (0 for a pointed cone) and height; 0 for a sphere.
  double TopRadius() const { return m_topRadius; }
  double Height() const { return m_height; }

 protected:
  bool TransformData(const CMatrix4<double>& m) override;

 private:
  friend class GBodyBuilder;
  CPrimitiveBody(Kind kind, const CCoord3d& frame, double radius, double topRadius, double height);

  Kind m_kind;
  CCoord3d m_frame;
  double m_radius;
  double m_topRadius;
  double m_height;
};

}  // namespace kora
