#pragma once
#include "curves/Curve2d.h"
#include "values/Tolerance.h"
#include "values/Vec2.h"

namespace kora {

class CCoedgeList;

// How a closed chain winds about a point.
struct CWinding {
  // Signed number of turns (+1 inside a counter-clockwise loop, −1 inside a
  // clockwise one, 0 outside); 0 when the point is on the boundary.
  int number = 0;
  // The point lies within the tolerance of a curve.
  bool onBoundary = false;
};

// Adds up the angle that curves subtend at a point. Lines are exact; an arc
// is its chord's angle plus a full turn when the point lies in the segment
// between chord and arc; other kinds are split by their boxes until each
// piece's box leaves the point out, where the piece's chord angle is exact.
// Lines and arcs allocate nothing.
class CWindingCounter {
 public:
  CWindingCounter(const CVec2d& point, double tolerance = g_DistEpsilon) : m_p(point), m_tol(tolerance) {}

  void Add(const CCurve2d& curve);
  void AddSegment(const CVec2d& a, const CVec2d& b);
  CWinding Result() const;

 private:
  void AddNumeric(const CCurve2d& curve);

  CVec2d m_p;
  double m_tol;
  double m_angle = 0;
  bool m_onBoundary = false;
};

// The winding of a chain about p; an open chain counts as closed by its
// chord, coedges without a curve are skipped.
CWinding WindingNumber(const CCoedgeList& chain, const CVec2d& p, double tolerance = g_DistEpsilon);

}  // namespace kora
