#pragma once
#include <utility>
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/SegmentIntersect.h"
#include "kora/values/Vec2.h"

namespace kora {

// A place where two curves a and b meet within a tolerance.
struct KORA_API CCurveContact {
  // The meeting point; for an overlap, where the common piece starts along a.
  CVec2d point;
  // Parameters of point on a and on b.
  double ta = 0;
  double tb = 0;
  // The curves run together (within the tolerance) over a piece longer than
  // the tolerance, from point to endPoint.
  bool overlap = false;
  // The tangents are parallel where the curves meet: a tangency, an end
  // touching end to end along one direction, or an overlap.
  bool tangent = false;
  CVec2d endPoint;
  double taEnd = 0;
  double tbEnd = 0;
};

// Appends every contact of a and b to contacts, sorted along a, and returns
// how many were appended. A contact is a point where the curves cross or
// come within tolerance of each other (a tangency or a near miss at an end
// is reported once, at the point of closest approach or at the end), or a
// common piece of collinear lines or co-circular arcs. Lines and arcs are
// solved in closed form and allocate nothing beyond contacts' own growth (reuse
// one vector across calls); other kinds are found through the curve
// interface by box subdivision and Newton refinement. Curves that are not
// IsValid have no contacts.
KORA_API int FindCurveContacts(const CCurve2d& a, const CCurve2d& b, double tolerance, std::vector<CCurveContact>& contacts);

// The contact of two lines taken as valid, which meet in one place at most
// (the points of a line near a segment form one piece): the segment routine
// decides it, its fractions turned into the lines' parameters. False when
// they do not meet. The path of every caller that meets two lines.
inline bool FindLineContact(const CLine2d& a, const CLine2d& b, double tolerance, CCurveContact& contact) {
  CSegmentContact c;
  const SegmentMeet meet = IntersectSegments(a.StartPoint(), a.EndPoint(), b.StartPoint(), b.EndPoint(), tolerance, c);
  if (meet == kSegmentsApart) return false;
  const auto ta = [&](double f) { return a.StartT() + f * (a.EndT() - a.StartT()); };
  const auto tb = [&](double f) { return b.StartT() + f * (b.EndT() - b.StartT()); };
  contact.point = c.point;
  contact.ta = ta(c.fa);
  contact.tb = tb(c.fb);
  contact.tangent = c.tangent;
  contact.overlap = meet == kSegmentsOverlap;
  if (contact.overlap) {
    contact.endPoint = c.endPoint;
    contact.taEnd = ta(c.faEnd);
    contact.tbEnd = tb(c.fbEnd);
  }
  return true;
}

// The contact of two lines taken as valid, as FindCurveContacts reports it:
// an overlap runs along a, its ends read on a. False when they do not meet.
inline bool FindLinePairContact(const CLine2d& a, const CLine2d& b, double tolerance, CCurveContact& contact) {
  if (!FindLineContact(a, b, tolerance, contact)) return false;
  if (!contact.overlap) return true;
  if (contact.taEnd < contact.ta) {
    std::swap(contact.ta, contact.taEnd);
    std::swap(contact.tb, contact.tbEnd);
  }
  contact.point = a.GetPoint(contact.ta);
  contact.endPoint = a.GetPoint(contact.taEnd);
  contact.tangent = true;
  return true;
}

}  // namespace kora
