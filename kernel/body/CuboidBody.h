#pragma once
#include "kora/body/Body.h"
#include "kora/core/Export.h"

namespace kora {

// An axis-aligned box (type code 1404). A box that is invalid, flat in a
// direction (extent at most g_DistEpsilon) or not finite gives an empty body.
class KORA_API CCuboidBody : public CBody {
 public:
  explicit CCuboidBody(const CBox3d& box);
  CCuboidBody* Clone() const override { return new CCuboidBody(*this); }
  const CBox3d& CuboidBox() const { return m_box; }

 protected:
  // Only translations and positive scalings along the axes keep a box a box.
  bool TransformData(const CMatrix4<double>& m) override;

 private:
  CBox3d m_box;
};

}  // namespace kora
