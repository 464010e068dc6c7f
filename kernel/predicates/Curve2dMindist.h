#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Vec2.h"

namespace kora {

class CArc2d;
class CLine2d;

// The point of a curve nearest to a query point. Bounded, the answer lies on
// the curve itself (its end points included); unbounded, on its carrier: the
// infinite line, the full circle, or whatever the curve's GetNearestT reaches.
// Lines and arcs are answered in closed form; other kinds through
// GetNearestT, compared with the end points when bounded. A query allocates
// nothing, so one object can serve many points.
//
// The curve is read, not held: it must outlive the object. A null curve, or
// results read before the first SetQueryPoint, give NaN.
class KORA_API CCurve2dMindist {
 public:
  CCurve2dMindist(const CCurve2d* curve, bool bounded);

  void SetQueryPoint(const CVec2d& p);

  // The nearest point, its parameter on the curve and its distance from the
  // query point.
  const CVec2d& GetPoint() const { return m_point; }
  double GetParam() const { return m_param; }
  double GetDistance() const { return m_distance; }
  // The nearest point and the curve's first derivative there; false (and
  // nothing written) for a null curve.
  bool GetPointOnCurve(CVec2d& point, CVec2d& firstDerivative) const;

 private:
  void NearestOnLine(const CVec2d& p);
  void NearestOnArc(const CVec2d& p);
  void NearestByCurve(const CVec2d& p);
  // Takes whichever end point is nearer p.
  void NearestEnd(const CVec2d& p);

  const CCurve2d* m_curve;
  const CLine2d* m_line;
  const CArc2d* m_arc;
  bool m_bounded;
  CVec2d m_point;
  double m_param;
  double m_distance;
};

}  // namespace kora
