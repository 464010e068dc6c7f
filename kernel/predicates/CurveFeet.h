#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Appends to feet the feet of the perpendiculars from p onto c's carrier:
// the points where the line from p meets the carrier at a right angle (every
// local nearest and farthest point of the distance from p), nearest first.
// The carrier is what a caller may filter against the curve:
// - a line: the one foot on the infinite line (p itself when p is on it);
// - an arc: the two points of its full circle on the ray from the centre
//   through p; p within tolerance of the centre has every point as a foot
//   and answers false;
// - an ellipse: the two to four feet on the full ellipse;
// - other kinds: the feet within the curve's range, found numerically with
//   every local extremum of the distance bracketed.
// Returns whether any foot was appended; false, feet untouched, also for a
// null or invalid curve or a non-finite p or tolerance.
KORA_API bool getCurve2dPerpendiPtThruPt(const CCurve2d* c, const CVec2d& p, std::vector<CVec2d>& feet,
                                         double tolerance = g_DistEpsilon);

}  // namespace kora
