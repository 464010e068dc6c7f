#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Builds single curves from points and sizes. Every result is a new curve
// with no reference held (the caller owns it), or null.
class KORA_API GCurve2dBuilder {
 public:
  // The arc from start to end with the given radius, turning and sweeping
  // as type says (ArcCCW/ArcCW: at most half a turn, the centre on the
  // chord's left/right; MajorArcCCW/MajorArcCW: more than half a turn, the
  // centre on the chord's right/left). A radius within distEpsilon of half
  // the chord, or a sweep within angleEpsilon of half a turn, gives the
  // exact half circle. Null for ends closer than distEpsilon, a radius
  // shorter than half the chord by more than distEpsilon, a type outside
  // 1 to 4, and non-finite or negative values.
  static CCurve2d* CreateCurve(const CVec2d& start, const CVec2d& end, double radius, CArc2d::ArcType type,
                               double distEpsilon = g_DistEpsilon, double angleEpsilon = g_AngleEpsilon);

  // The arc from p1 through p2 to p3. Null when two of the points are closer
  // than distEpsilon, when p2 lies within distEpsilon of the line p1p3 or
  // the turn at p2 is within angleEpsilon of straight (collinear points),
  // and for non-finite points.
  static CCurve2d* CreateCurve(const CVec2d& p1, const CVec2d& p2, const CVec2d& p3,
                               double distEpsilon = g_DistEpsilon, double angleEpsilon = g_AngleEpsilon);

  // The piece of curve from the length `before` ahead of parameter t to the
  // length `after` past it, as a new curve of the same kind and direction.
  // The piece stays on the curve: an open curve clips it at its ends (so
  // prolong the curve first to cut beyond them); a closed curve (a full
  // circle or ellipse) lets it run on across the seam, up to one full turn
  // (a request longer than a turn by more than g_DistEpsilon gives null).
  // Null for a null or invalid curve, a t outside the range whose point is
  // farther than g_DistEpsilon from the nearer end, negative or non-finite
  // lengths, and a piece not longer than g_DistEpsilon.
  static CCurve2d* CutCurve(const CCurve2d* curve, double t, double before, double after);
};

}  // namespace kora
