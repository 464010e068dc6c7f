#pragma once
#include "kora/core/Export.h"
#include "kora/core/Referenced.h"
#include "kora/values/Matrix4.h"

namespace kora {

// Base of every kernel geometry object.
class KORA_API CGeometry : public CReferenced {
 public:
  // A deep copy, unreferenced.
  virtual CGeometry* Clone() const = 0;
  // Applies a row-vector matrix in place. False when the object cannot
  // represent the image (an arc under a shear), in which case it is unchanged.
  virtual bool Transform(const CMatrix4<double>& m) = 0;
};

}  // namespace kora
