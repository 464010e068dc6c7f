#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// The parameter of a point that lies on the curve itself (not on its
// prolongation): true and t set when p is within tolerance of a point of
// the curve's range, that point's parameter (for a closed curve a point at
// the seam gets StartT()). False, t untouched, for a null or invalid curve,
// a non-finite p or tolerance, or a point farther away.
KORA_API bool getCurve2dT(const CCurve2d* c, const CVec2d& p, double& t, double tolerance = g_DistEpsilon);

}  // namespace kora
