#pragma once
#include "kora/core/Export.h"
#include "kora/values/Vec2.h"

namespace kora {

// Where two straight segments a0→a1 and b0→b1 meet. Positions along a
// segment are fractions: 0 at its first point, 1 at its second.
struct KORA_API CSegmentContact {
  // The meeting point; for an overlap, where the common piece starts along a.
  CVec2d point;
  double fa = 0;
  double fb = 0;
  // Overlap only: where the common piece ends along a.
  CVec2d endPoint;
  double faEnd = 0;
  double fbEnd = 0;
  // The directions are parallel within g_AngleEpsilon at the meeting point.
  bool tangent = false;
};

// What IntersectSegments found.
enum SegmentMeet { kSegmentsApart = 0, kSegmentsMeet = 1, kSegmentsOverlap = 2 };

namespace detail {
KORA_API SegmentMeet IntersectSegmentsNear(const CVec2d& a0, const CVec2d& a1, const CVec2d& b0, const CVec2d& b1,
                                           double tolerance, CSegmentContact& out);
}

// Intersects two segments within a distance tolerance, allocating nothing.
// The set of points of a within the tolerance of b is one piece of a, so the
// answer is one of:
// - kSegmentsApart: no point of a comes within the tolerance of b (out untouched);
// - kSegmentsMeet: one meeting place: the exact crossing when the segments
//   cross, otherwise the end of a (first) or of b that lies within the
//   tolerance of the other segment; fb is the nearest place on b;
// - kSegmentsOverlap: the segments are collinear within the tolerance (both
//   ends of the shorter lie within it of the longer's line) and share a piece
//   longer than the tolerance, from point to endPoint along a; a shared piece
//   of at most the tolerance is one kSegmentsMeet at its middle.
// Carriers whose directions differ by at most g_ParallelEpsilon are taken as
// parallel (they meet only where an end lies on the other segment). A
// segment of zero length is a point and meets the other where it lies within
// the tolerance of it; non-finite input (or tolerance) meets nothing, a
// negative tolerance counts as 0.
//
// The common cases (clearly apart, clearly crossing) are decided inline by
// four orientation tests; only contacts within the tolerance of an end or of
// a carrier take the exact path.
inline SegmentMeet IntersectSegments(const CVec2d& a0, const CVec2d& a1, const CVec2d& b0, const CVec2d& b1,
                                     double tolerance, CSegmentContact& out) {
  const CVec2d r = a1 - a0, s = b1 - b0;
  const double tt = tolerance * tolerance;
  // b's ends against a's carrier, scaled by |r|: both beyond the tolerance on
  // one side keeps all of b away from a.
  const double oc = r.Cross(b0 - a0), od = r.Cross(b1 - a0), rr = tt * r.SqLength();
  const bool cFar = oc * oc > rr, dFar = od * od > rr;
  if (cFar && dFar && (oc > 0) == (od > 0)) return kSegmentsApart;
  const double oa = s.Cross(a0 - b0), ob = s.Cross(a1 - b0), ss = tt * s.SqLength();
  const bool aFar = oa * oa > ss, bFar = ob * ob > ss;
  if (aFar && bFar && (oa > 0) == (ob > 0)) return kSegmentsApart;
  if (cFar && dFar && aFar && bFar) {
    // Each segment's ends lie on both sides of the other's carrier, away from
    // it: a proper crossing, and the only contact.
    const double fa = oa / (oa - ob);
    out.point = a0 + r * fa;
    out.fa = fa;
    out.fb = oc / (oc - od);
    out.tangent = false;
    return kSegmentsMeet;
  }
  return detail::IntersectSegmentsNear(a0, a1, b0, b1, tolerance, out);
}

}  // namespace kora
