#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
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
// with the ray's y counts as below it. Lines take Sunday's exact rule; an
// arc, and any other kind, its exact swept angle (an arc's chord angle plus a
// full turn when the point lies in the segment between chord and arc; other
// kinds split by their boxes until each piece's box leaves the point out)
// less the change of the point's polar angle across its ends. Gaps between a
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
  void Join(const CVec2d& start, const CVec2d& end);
  void AddArc(const class CArc2d& arc);
  // Total swept angle of a curve of another kind, or NaN once on the boundary.
  double NumericAngle(const CCurve2d& curve);
  void AddTurning(const CVec2d& a, const CVec2d& b, double angle);

  CVec2d m_p;
  double m_tol;
  CVec2d m_first;
  CVec2d m_last;
  bool m_any = false;
  int m_crossings = 0;
  bool m_broken = false;
  bool m_onBoundary = false;
};

// The winding of a chain about p; an open chain counts as closed by its
// chord, coedges without a curve are skipped.
KORA_API CWinding WindingNumber(const CCoedgeList& chain, const CVec2d& p, double tolerance = g_DistEpsilon);

}  // namespace kora
