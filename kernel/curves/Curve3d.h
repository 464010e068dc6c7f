#pragma once
#include "kora/core/Export.h"
#include "kora/core/Geometry.h"
#include "kora/values/Box3.h"
#include "kora/values/Vec3.h"

namespace kora {

// A bounded space curve over the parameter range [StartT(), EndT()].
class KORA_API CCurve3d : public CGeometry {
 public:
  CCurve3d* Clone() const override = 0;

  virtual double StartT() const = 0;
  virtual double EndT() const = 0;
  virtual CVec3d GetPoint(double t) const = 0;
  virtual CVec3d GetFirstDer(double t) const = 0;
  CVec3d StartPoint() const { return GetPoint(StartT()); }
  CVec3d EndPoint() const { return GetPoint(EndT()); }
  virtual double Length() const = 0;
  // A box holding the curve.
  virtual CBox3<double> Box() const = 0;
  virtual void Reverse() = 0;
  // False for curves built from non-finite values or degenerate directions.
  virtual bool IsValid() const = 0;

 protected:
  CCurve3d() = default;
};

}  // namespace kora
