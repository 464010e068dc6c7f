#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"

namespace kora {

// An arc of the circle of Center() and Radius() turning with ClockSign()
// (+1 counter-clockwise, −1 clockwise): the point at parameter t is
// C + R·(cos(a), sin(a)) with a = s·t/R, so t is length and the full circle
// spans 2πR. A range longer than 2πR is refused.
class KORA_API CArc2d : public CCurve2d {
 public:
  // How an arc given by start, end and radius turns.
  enum ArcType {
    ArcCCW = 1,       // counter-clockwise, at most half a turn
    ArcCW = 2,        // clockwise, at most half a turn
    MajorArcCCW = 3,  // counter-clockwise, more than half a turn
    MajorArcCW = 4,   // clockwise, more than half a turn
  };

  CArc2d() = default;
  // Centre, start point, end point and turning sense (+1 or −1; any other
  // value counts as +1). The radius is the start's distance from the
  // centre; the end fixes only the end angle. Start and end at one angle
  // give the full circle.
  CArc2d(const CVec2d& centre, const CVec2d& start, const CVec2d& end, int clockSign);
  // Start, end, radius and type. A radius shorter than half the chord is
  // raised to it (a half circle); coincident ends give a degenerate arc.
  CArc2d(const CVec2d& start, const CVec2d& end, double radius, ArcType type);
  // Centre, radius and the angles (radians) from which and to which the arc
  // turns with clockSign; a span of 2π or more is the full circle.
  CArc2d(const CVec2d& centre, double radius, double startAngle, double endAngle, int clockSign = 1);
  // Through three points, from p1 by p2 to p3; collinear points give a
  // degenerate arc.
  CArc2d(const CVec2d& p1, const CVec2d& p2, const CVec2d& p3);

  CArc2d* Clone() const override { return new CArc2d(*this); }
  int Type() const override { return kArc; }

  // Re-seats the arc as the centre/start/end/sense constructor does.
  void Set(const CVec2d& centre, const CVec2d& start, const CVec2d& end, int clockSign);
  const CVec2d& Center() const { return m_centre; }
  double Radius() const { return m_radius; }
  int ClockSign() const { return m_sign; }
  // Changes the turning sense keeping the start point and the sweep angle.
  void SetClockSign(int clockSign);
  // Angle (radians) of the point at parameter t, as seen from the centre.
  double AngleAt(double t) const { return m_sign * t / m_radius; }
  double StartAngle() const { return AngleAt(StartT()); }
  double EndAngle() const { return AngleAt(EndT()); }
  // Sweep angle, |range| / radius.
  double SweepAngle() const;
  // Parameter of the angle a nearest the range (angles are taken modulo 2π).
  double ParamAtAngle(double a) const;

  CVec2d GetPoint(double t) const override;
  CVec2d GetFirstDer(double t) const override;
  CVec2d GetSecondDer(double t) const override;
  double GetCurvature(double) const override { return m_sign / m_radius; }
  double GetNearestT(const CVec2d& p, double tolerance = g_DistEpsilon) const override;
  using CCurve2d::Length;
  using CCurve2d::Extend;
  double Length(double t1, double t2) const override;
  double ParamAtLength(double length) const override { return StartT() + length; }
  CBox2d Box() const override;
  bool Extend() override;
  bool DoubleExtend() override { return Extend(); }
  bool Offset(double d) override;
  void Reverse() override;
  bool Transform(const CMatrix4<double>& m) override;
  double AreaTerm() const override;
  CVec2d CentroidTerm() const override;
  bool IsValid() const override;

 protected:
  bool AcceptsRange(const CInterval<double>& range) const override;
  double ParamTolerance(double) const override { return g_DistEpsilon; }

 private:
  CVec2d m_centre{0, 0};
  double m_radius = 1;
  int m_sign = 1;
};

}  // namespace kora
