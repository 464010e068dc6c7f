#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/predicates/ArcEdge.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

class CCoedgeList;

// How a closed chain winds about a point.
struct KORA_API CWinding {
  // Signed number of turns (+1 inside a counter-clockwise loop, −1 inside a
  // clockwise one, 0 outside); 0 when the point is on the boundary.
  int number = 0;
  // The point lies within the tolerance of a curve.
  bool onBoundary = false;
};

// Counts how often a chain of curves, given in order, winds about a point:
// the signed crossings of the ray from the point towards +x, where a point
// with the ray's y counts as below it. Lines and arcs count as the plain
// point path counts them (its edge tests, exact at tolerance 0), their ends
// closed onto the next start as there; other kinds take their swept angle
// (split by their boxes until each piece's box leaves the point out) less
// the change of the point's polar angle across their ends. Gaps between a
// curve's end and the next start, and the one closing the chain, count as
// straight pieces. Lines and arcs allocate nothing.
class KORA_API CWindingCounter {
 public:
  CWindingCounter(const CVec2d& point, double tolerance = g_DistEpsilon) : m_p(point), m_tol(tolerance) {}

  void Add(const CCurve2d& curve);
  void AddSegment(const CVec2d& a, const CVec2d& b);
  // The winding of the chain so far, closed from its last end to its first start.
  CWinding Result() const;

 private:
  // The last curve given: a line or an arc is counted once the next start
  // has settled its end, a curve of another kind on arrival, with its own
  // ends.
  enum Kind { kLine, kArc, kOther };
  // Starts the next curve at start.
  void Next(const CVec2d& start);
  // Closes the last curve's end onto the next start and counts it.
  void Settle(const CVec2d& next);
  void CountSegment(const CVec2d& a, const CVec2d& b);
  // Total swept angle of a curve of another kind, or NaN once on the boundary.
  double NumericAngle(const CCurve2d& curve);
  void AddTurning(const CVec2d& a, const CVec2d& b, double angle);

  CVec2d m_p;
  double m_tol;
  CVec2d m_first;
  Kind m_kind = kLine;
  CVec2d m_start, m_end;
  CArcEdge m_arc;
  bool m_any = false;
  int m_crossings = 0;
  bool m_broken = false;
  bool m_onBoundary = false;
};

// The winding of a chain about p; an open chain counts as closed by its
// chord, coedges without a curve are skipped.
KORA_API CWinding WindingNumber(const CCoedgeList& chain, const CVec2d& p, double tolerance = g_DistEpsilon);

}  // namespace kora
