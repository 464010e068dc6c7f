#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Vec2.h"

namespace kora {

// The point of the curve within its range nearest to p; t receives its
// parameter. Exact for lines and arcs; other kinds take the better of their
// own nearest point (clamped to the range) and the ends.
KORA_API CVec2d NearestPointInRange(const CCurve2d& curve, const CVec2d& p, double& t);

}  // namespace kora
