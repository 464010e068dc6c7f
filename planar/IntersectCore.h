#pragma once
// The core of the curve/curve intersections: the points that stand for the
// kernel's records, gathered without allocating unless a vector is given.
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "planar/IntersectSupport.h"
#include "kora/predicates/SegmentIntersect.h"
#include "tova/Enums.h"
#include "kora/values/Vec2.h"

namespace tova::detail {

// Receives the core's points in order: appends them to a vector when one is
// given, and always keeps the first two and the count.
class MeetingPoints {
 public:
  MeetingPoints() = default;
  explicit MeetingPoints(std::vector<kora::CVec2d>& all) : m_all(&all) {}

  void Add(const kora::CVec2d& p) {
    if (m_all) m_all->push_back(p);
    if (m_count < 2) m_first[m_count] = p;
    ++m_count;
  }
  int Count() const { return m_count; }
  const kora::CVec2d& First() const { return m_first[0]; }
  const kora::CVec2d& Second() const { return m_first[m_count > 1 ? 1 : 0]; }

  // The fixed-shape outputs: one point goes to both, two or more give the
  // first two, none leaves them untouched.
  void CopyTo(kora::CVec2d& p1, kora::CVec2d& p2) const {
    if (m_count == 0) return;
    p1 = First();
    p2 = Second();
  }

 private:
  std::vector<kora::CVec2d>* m_all = nullptr;
  kora::CVec2d m_first[2];
  int m_count = 0;
};

// The result for a number of points: 0, 1, 2, or 3 for more.
inline TovaIntersectType typeFromCount(size_t count) {
  return count >= 3 ? IntersectMultiPoints : static_cast<TovaIntersectType>(count);
}

// The core intersect of a and b within tol, feeding out (null curves give
// IntersectNone and nothing).
TovaIntersectType meetCurves(const kora::CCurve2d* a, const kora::CCurve2d* b, double tol, MeetingPoints& out);

// The same for the segments s1→e1 and s2→e2, without building curves
// unless a piece too short to count as common needs them. Inline: the
// four-point intersect is a hot path.
inline TovaIntersectType meetSegments(const kora::CVec2d& s1, const kora::CVec2d& e1, const kora::CVec2d& s2,
                                      const kora::CVec2d& e2, double tol, MeetingPoints& out) {
  // Segments of coincident ends are no curves: they meet nothing. So do
  // segments whose extent overflows; the segment routine refuses non-finite
  // ends itself, and its fast path meets only finite ones.
  if (s1 == e1 || s2 == e2) return IntersectNone;
  kora::CSegmentContact c;
  const kora::SegmentMeet meet = kora::IntersectSegments(s1, e1, s2, e2, intersectorTolerance(tol), c);
  if (meet == kora::kSegmentsApart || !((e1 - s1).IsFinite() && (e2 - s2).IsFinite())) return IntersectNone;
  if (meet == kora::kSegmentsMeet) {
    out.Add(c.point);
    return IntersectOnePoint;
  }
  if ((c.faEnd - c.fa) * s1.Distance(e1) > kora::g_DistEpsilon) {
    out.Add(c.point);
    out.Add(c.endPoint);
    return IntersectOverlap;
  }
  // A piece this short stands for one point, chosen on the curves themselves.
  const kora::CLine2d a(s1, e1), b(s2, e2);
  return meetCurves(&a, &b, tol, out);
}

}  // namespace tova::detail
