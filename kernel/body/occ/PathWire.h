#pragma once
// Internal to kernel/body: space curves as a sweep path.
#include <TopoDS_Wire.hxx>

#include <vector>

#include "kora/values/Vec3.h"

namespace kora {

class CCurve3d;

struct CPathWire {
  TopoDS_Wire wire;
  CVec3d start;         // the path's first point
  CVec3d startTangent;  // unit tangent there
  bool kinked = false;  // two curves meet at an angle
};

// The curves joined end to start into a wire: lines and placed plane curves
// exactly, other curves by interpolation. A null wire for an empty path, a
// null or invalid curve, or a gap wider than kMaxWireGap.
CPathWire PathWire(const std::vector<CCurve3d*>& path);

}  // namespace kora
