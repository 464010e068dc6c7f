#pragma once
// Curve pieces the slope helpers share.
#include "kora/curves/Curve2d.h"

namespace tova::detail {

// How far lines are prolonged for sweep paths, bands and plan prisms: past
// any pit the model holds.
inline constexpr double kSlopeReach = 100000.0;

// A clone of the curve prolonged for a sweep path or a band: a line by
// kSlopeReach at both ends, any other kind completed round its carrier.
// New, no reference held.
kora::CCurve2d* newProlongedCurve(const kora::CCurve2d& curve);

}  // namespace tova::detail
