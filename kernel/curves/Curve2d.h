#pragma once
#include "kora/core/Export.h"
#include "kora/core/Geometry.h"
#include "kora/values/Box2.h"
#include "kora/values/Interval.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

// A bounded planar curve: a carrier (line, circle, ellipse, spline)
// restricted to the parameter range [StartT(), EndT()], oriented from start
// to end. Lines and arcs are parameterised by length; an ellipse by its
// major radius times the eccentric angle; a spline by its knot values.
//
// Parameters outside the range address the carrier prolonged (the infinite
// line, the full circle or ellipse, a spline's end spans continued).
class KORA_API CCurve2d : public CGeometry {
 public:
  enum CurveType { kLine = 1, kArc = 2, kNurbs = 3, kEllipse = 4 };

  CCurve2d* Clone() const override = 0;
  virtual int Type() const = 0;

  virtual CVec2d StartPoint() const { return GetPoint(StartT()); }
  virtual CVec2d EndPoint() const { return GetPoint(EndT()); }
  // Unit tangents in the curve's direction at its ends.
  virtual CVec2d StartVt() const { return GetFirstDer(StartT()).Normalized(); }
  virtual CVec2d EndVt() const { return GetFirstDer(EndT()).Normalized(); }

  double StartT() const { return m_range.lo; }
  double EndT() const { return m_range.hi; }
  const CInterval<double>& GetRange() const { return m_range; }
  const CInterval<double>& Range() const { return m_range; }
  // Restricts or prolongs the curve to [range.lo, range.hi]; false (and
  // nothing changed) for an empty or non-finite range, or one the carrier
  // cannot take (more than a full turn of a circle or ellipse).
  virtual bool SetRange(const CInterval<double>& range);
  bool SetStartT(double t) { return SetRange({t, EndT()}); }
  bool SetEndT(double t) { return SetRange({StartT(), t}); }

  virtual CVec2d GetPoint(double t) const = 0;
  virtual CVec2d GetFirstDer(double t) const = 0;
  virtual CVec2d GetSecondDer(double t) const = 0;
  // Signed curvature at t: positive where the curve turns left.
  virtual double GetCurvature(double t) const;
  double StartCurvature() const { return GetCurvature(StartT()); }
  double EndCurvature() const { return GetCurvature(EndT()); }

  // Parameter of the point of the carrier nearest to p. On a closed
  // carrier the parameter is the representative nearest the range; a spline
  // answers within its range. tolerance is the accuracy asked of numeric kinds.
  virtual double GetNearestT(const CVec2d& p, double tolerance = g_DistEpsilon) const = 0;
  // Foot of the nearest point, GetPoint(GetNearestT(p)).
  CVec2d GetPerpPt(const CVec2d& p) const { return GetPoint(GetNearestT(p)); }
  // The same foot, found to the given accuracy, when there is a single one:
  // false (foot untouched) for an invalid curve, a non-finite p or result,
  // and p within tolerance of an arc's centre, where every point of the
  // circle is a foot.
  bool GetPerpPt(const CVec2d& p, CVec2d& foot, double tolerance) const;

  double Length() const { return Length(StartT(), EndT()); }
  // Arc length between two parameters, whatever their order (non-negative).
  virtual double Length(double t1, double t2) const = 0;
  // A cheap estimate of Length(): exact for lines and arcs, the control
  // polygon or a coarse polyline for the others.
  virtual double ApprLength() const { return Length(); }
  // Signed length from the start to the point nearest p (negative before the start).
  double LengthAtPoint(const CVec2d& p) const;
  // Parameter at a signed length from the start (beyond the ends on the carrier).
  virtual double ParamAtLength(double length) const = 0;
  CVec2d PointAtLength(double length) const { return GetPoint(ParamAtLength(length)); }

  virtual CBox2d Box() const = 0;
  virtual bool IsClosed() const { return StartPoint().SqDistance(EndPoint()) <= g_DistEpsilon * g_DistEpsilon; }

  // Prolongs the curve by a length at one end. Splines continue their end
  // span; mode is accepted for every kind and changes nothing for them.
  // False when the carrier cannot take it (past a full turn).
  virtual bool Extend(double length, bool atStart, int mode = 0);
  // Circles and ellipses become complete (one full turn from the start);
  // other kinds are left alone and answer false.
  virtual bool Extend() { return false; }
  // Lines grow by a large length (1e6 times their own, at least 1e6) at both
  // ends; circles and ellipses become complete; splines grow by their length
  // at both ends.
  virtual bool DoubleExtend() = 0;
  // A new curve prolonging this one by length beyond one end, or null.
  CCurve2d* GenExtension(double length, bool atStart) const;

  // Moves the curve by d to its left (a line shifts along its normal, an arc
  // keeps its centre). False for kinds whose offset is not of their kind, and
  // for an offset that collapses the curve.
  virtual bool Offset(double d) { (void)d; return false; }
  virtual void Reverse() = 0;
  bool Move(const CVec2d& d);
  bool Rotate(const CVec2d& centre, double angle);

  // Whether t lies strictly inside the range, farther than g_DistEpsilon
  // (as a length) from both ends.
  virtual bool CanSubdivide(double t) const;
  // Keeps the part before t and returns the part after it; null (and the
  // curve unchanged) when CanSubdivide(t) is false.
  CCurve2d* Subdivide(double t);

  // ½∮(x dy − y dx) over the curve: summed over a closed chain, its signed area.
  virtual double AreaTerm() const;
  // ⅓∫(x dy − y dx)·(x, y) over the curve: summed over a closed chain and
  // divided by its area, its centroid.
  virtual CVec2d CentroidTerm() const;

  // False for curves built from non-finite values, zero radii, zero-length
  // directions or an empty range.
  virtual bool IsValid() const = 0;

 protected:
  CCurve2d() = default;
  explicit CCurve2d(const CInterval<double>& range) : m_range(range) {}
  // Whether range is acceptable to SetRange; the base accepts any finite,
  // non-empty range.
  virtual bool AcceptsRange(const CInterval<double>& range) const;
  // The length of parameter that corresponds to a length of g_DistEpsilon at t.
  virtual double ParamTolerance(double t) const;

  CInterval<double> m_range{0, 0};
};

}  // namespace kora
