#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Tolerance.h"

namespace kora {

// How CurveMerger joins two curves. Written in the order of the fields, e.g.
// {2, tolerance, g_AngleEpsilon, false, false, true}.
struct KORA_API CurveMergeOption {
  // 1: only a followed by b (a's end meets b's start). 2: also b followed by
  // a (b's end meets a's start). Any other value merges nothing.
  int mode = 2;
  // Largest gap between meeting ends, and largest distance of b from a's
  // carrier (line, circle, ellipse). Values below the rounding of the
  // coordinates are raised to it, so that exactly computed ends still meet.
  double distEpsilon = 1e-12;
  // Largest angle (radians) between two lines' directions for them to count
  // as one carrier.
  double angleEpsilon = g_AngleEpsilon;
  // Pieces that overlap (share a stretch, or one holds the other) also
  // merge, into their union. Without it they must only touch end to start.
  bool allowOverlap = false;
  // b running against a is taken reversed. Without it b must run with a.
  bool allowReverse = false;
  // Arcs and ellipses that together close their carrier merge into the full
  // circle or ellipse. Without it such a merge fails.
  bool allowClosed = true;
};

// Joins two pieces of one carrier into one curve: collinear lines, arcs of
// one circle (same centre and radius within the tolerance) and arcs of one
// ellipse, turning the same way. Splines and mixed kinds never merge.
class KORA_API CurveMerger {
 public:
  explicit CurveMerger(const CurveMergeOption& option = CurveMergeOption()) : m_option(option) {}

  const CurveMergeOption& Option() const { return m_option; }

  // On success *merged receives a new curve (no reference held; the caller
  // owns it) on a's carrier, running in a's direction, from the first start
  // to the last end of the joined pieces; a merged arc or ellipse is never
  // more than one full turn. On failure *merged is set to null. a and b are
  // not changed. False for a null argument, curves that are not IsValid or
  // not longer than the tolerance, non-finite tolerances, different
  // carriers, and pieces that neither meet nor (with allowOverlap) overlap
  // as the option allows.
  bool MergeCurves(const CCurve2d* a, const CCurve2d* b, CCurve2d** merged) const;

 private:
  CurveMergeOption m_option;
};

}  // namespace kora
