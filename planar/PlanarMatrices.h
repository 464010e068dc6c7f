#pragma once
// The row-vector matrices of the planar transforms.
#include "kora/values/Coord3.h"
#include "kora/values/Matrix4.h"
#include "kora/values/Vec2.h"

namespace tova::detail {

// Rotation about the vertical axis through (centre, 0).
inline kora::CMatrix4d planarRotation(const kora::CVec2d& centre, double angle) {
  return kora::CMatrix4d::Rotation({0, 0, 1}, {centre.x, centre.y, 0}, angle);
}

inline kora::CMatrix4d planarTranslation(const kora::CVec2d& offset) {
  return kora::CMatrix4d::Translation({offset.x, offset.y, 0});
}

// Reflection in the vertical plane through (point, 0) with the horizontal
// normal given.
inline kora::CMatrix4d planarReflection(const kora::CVec2d& point, const kora::CVec2d& normal) {
  return kora::CMatrix4d::Reflection(kora::CCoord3d::FromNormal({point.x, point.y, 0}, {normal.x, normal.y, 0}));
}

}  // namespace tova::detail
