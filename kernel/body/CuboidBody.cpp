/*
 * Builds a box body from two opposite corners and keeps those corners in step when the body is
 * transformed.
 */
#include "kora/body/CuboidBody.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <cmath>

#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/values/Tolerance.h"

namespace kora {

CCuboidBody::CCuboidBody(const CBox3d& box) : CBody(kCuboidBody), m_box(box) {
  const CVec3d size = box.Size();
  // The negated comparisons also turn away NaN extents. The body then has no shape, though m_box
  // keeps the box as given.
  if (!IsUsablePoint(box.min) || !IsUsablePoint(box.max) || !(size.x > g_DistEpsilon) ||
      !(size.y > g_DistEpsilon) || !(size.z > g_DistEpsilon))
    return;
  CBodyAccess::Set(*this, Guarded("CCuboidBody", [&] {
    return BRepPrimAPI_MakeBox(ToPnt(box.min), ToPnt(box.max)).Shape();
  }));
}

bool CCuboidBody::TransformData(const CMatrix4<double>& m) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != j && m.m[i][j] != 0) return false;
  // A negative factor would swap the corners: scaling x by -1 sends 0 and 2 to 0 and -2.
  if (!(m.m[0][0] > 0 && m.m[1][1] > 0 && m.m[2][2] > 0)) return false;
  m_box = CBox3d(m.TransformPoint(m_box.min), m.TransformPoint(m_box.max));
  return true;
}

}  // namespace kora
