#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Appends to out the points of c (within its range) whose tangent line
// passes through p, and returns whether any was appended.
// - A line has no such isolated point: its tangent is the line itself,
//   through p for every point or for none. Always false.
// - An arc: p farther than tolerance outside its circle has two tangent
//   points on the circle, of which those on the arc are appended; p on the
//   circle (within tolerance) is its own tangent point, appended when on the
//   arc; p inside the circle has none.
// - An ellipse: the same, in closed form on the ellipse.
// - Other kinds: numerically, every crossing of the tangent condition over
//   the range bracketed and refined; p on the curve gives its own point.
// Points are appended in the order of their parameters. False, out
// untouched, for a null or invalid curve or a non-finite p or tolerance.
KORA_API bool getCurve2dTanPtThruPt(const CCurve2d* c, const CVec2d& p, std::vector<CVec2d>& out,
                                    double tolerance = g_DistEpsilon);

// Appends to params the parameters in c's range where the tangent runs
// along direction in the same sense (call again with the reversed direction
// for the opposite sense). Answers true for any sound query, also when no
// parameter qualifies; false, params untouched, for a null or invalid curve
// or a zero or non-finite direction.
// - A line: nothing (its tangent is constant, no point is isolated).
// - An arc or ellipse: the one point of its carrier with that tangent, when
//   it lies in the range (an end within g_DistEpsilon counts).
// - Other kinds: numerically, every point where the tangent turns through
//   the direction, in ascending order.
KORA_API bool getCurve2dParaByTangent(const CCurve2d* c, const CVec2d& direction, std::vector<double>& params);

}  // namespace kora
