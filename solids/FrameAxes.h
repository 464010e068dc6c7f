#pragma once
// How the element bodies classify a frame axis: horizontal or vertical
// within 0.01 of its z component; lengths below 1e-12 count as zero.
#include <cmath>

#include "foundation/Compare.h"
#include "kora/values/Coord3.h"

namespace tova::detail {

constexpr double kAxisTolerance = 0.01;
constexpr double kZeroLength = 1e-12;

inline bool isHorizontalAxis(const kora::CVec3d& axis) { return isNearlyEqual(axis.z, 0, kAxisTolerance); }
inline bool isVerticalAxis(const kora::CVec3d& axis) {
  return isNearlyEqual(std::fabs(axis.z), 1, kAxisTolerance);
}

// The frame at origin with the world's horizontal axes.
inline kora::CCoord3d horizontalFrame(const kora::CVec3d& origin) {
  kora::CCoord3d frame;
  frame.O = origin;
  return frame;
}

}  // namespace tova::detail
