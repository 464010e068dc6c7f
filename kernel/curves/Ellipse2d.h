#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"

namespace kora {

// An arc of the ellipse of Center() with the first axis along Axis() of
// radius Radius1() and the second, a quarter turn counter-clockwise from it,
// of radius Radius2(). With M = MajorRadius() = max(Radius1(), Radius2())
// and clock sign s, the point at parameter t has the eccentric angle
// θ = s·t/M: C + Axis()·r1·cos θ + Axis().Perp()·r2·sin θ. The full
// ellipse spans 2πM; a range longer than that is refused.
class KORA_API CEllipse2d : public CCurve2d {
 public:
  CEllipse2d() = default;
  // Eccentric angles from angle0 to angle1 turning counter-clockwise; the
  // span is brought into (0, 2π] as an arc's is, 2π or more (or equal
  // angles) giving the full ellipse. axisDir is normalised here.
  CEllipse2d(const CVec2d& centre, const CVec2d& axisDir, double r1, double r2, double angle0, double angle1);

  CEllipse2d* Clone() const override { return new CEllipse2d(*this); }
  int Type() const override { return kEllipse; }

  const CVec2d& Center() const { return m_centre; }
  const CVec2d& Axis() const { return m_axis; }
  double Radius1() const { return m_r1; }
  double Radius2() const { return m_r2; }
  double MajorRadius() const { return m_r1 > m_r2 ? m_r1 : m_r2; }
  int ClockSign() const { return m_sign; }
  // Changes the turning sense (+1 counter-clockwise, −1 clockwise; any
  // other value counts as +1) keeping the start point and the sweep.
  void SetClockSign(int clockSign);
  // Eccentric angle of the point at parameter t.
  double AngleAt(double t) const { return m_sign * t / MajorRadius(); }
  // Parameter of the eccentric angle a nearest the range.
  double ParamAtAngle(double a) const;

  CVec2d GetPoint(double t) const override;
  CVec2d GetFirstDer(double t) const override;
  CVec2d GetSecondDer(double t) const override;
  double GetNearestT(const CVec2d& p, double tolerance = g_DistEpsilon) const override;
  using CCurve2d::Length;
  double Length(double t1, double t2) const override;
  double ParamAtLength(double length) const override;
  CBox2d Box() const override;
  using CCurve2d::Extend;
  bool Extend() override;
  bool DoubleExtend() override { return Extend(); }
  void Reverse() override;
  bool Transform(const CMatrix4<double>& m) override;
  double AreaTerm() const override;
  bool IsValid() const override;

 protected:
  bool AcceptsRange(const CInterval<double>& range) const override;

 private:
  double FullLength() const;

  CVec2d m_centre{0, 0};
  CVec2d m_axis{1, 0};
  double m_r1 = 1;
  double m_r2 = 1;
  int m_sign = 1;
};

}  // namespace kora
