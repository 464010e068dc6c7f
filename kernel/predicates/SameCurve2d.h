#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Whether a and b are one curve within the tolerance: the same kind, the
// same carrier, and the same start and end points in the same direction
// (so a curve and its reversed copy differ). Lines compare their ends; arcs
// also their centre, radius, sense and length (which tells a full circle
// from a point-like arc); other kinds their length and three interior
// points of a, which must lie on b. A null curve is the same as nothing.
KORA_API bool isSameCurve2d(const CCurve2d* a, const CCurve2d* b, double tolerance = g_DistEpsilon);

}  // namespace kora
