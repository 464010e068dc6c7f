#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"

namespace kora {

// A segment of the line Pos() + t·Dir() with a unit direction; t is length.
class KORA_API CLine2d : public CCurve2d {
 public:
  CLine2d() = default;
  // From start to end: Pos() is the start, the range [0, |end − start|].
  // Coincident points give a degenerate line (IsValid false) along x; a
  // line built from a direction and the range [t, t] is a valid stop.
  CLine2d(const CVec2d& start, const CVec2d& end);
  // From a base point, a direction (normalised here) and a parameter range.
  CLine2d(const CVec2d& pos, const CVec2d& dir, const CInterval<double>& range);

  CLine2d* Clone() const override { return new CLine2d(*this); }
  int Type() const override { return kLine; }

  const CVec2d& Pos() const { return m_pos; }
  const CVec2d& Dir() const { return m_dir; }
  // Move one end point; the other end stays where it is.
  void SetStartPt(const CVec2d& p);
  void SetEndPt(const CVec2d& p);
  void Set(const CVec2d& start, const CVec2d& end);

  CVec2d StartPoint() const override { return GetPoint(StartT()); }
  CVec2d EndPoint() const override { return GetPoint(EndT()); }
  CVec2d StartVt() const override { return m_dir; }
  CVec2d EndVt() const override { return m_dir; }
  CVec2d GetPoint(double t) const override { return m_pos + m_dir * t; }
  CVec2d GetFirstDer(double) const override { return m_dir; }
  CVec2d GetSecondDer(double) const override { return {0, 0}; }
  double GetCurvature(double) const override { return 0; }
  double GetNearestT(const CVec2d& p, double tolerance = g_DistEpsilon) const override;
  using CCurve2d::Length;
  double Length(double t1, double t2) const override;
  double ParamAtLength(double length) const override { return StartT() + length; }
  CBox2d Box() const override;
  bool IsClosed() const override { return false; }
  bool DoubleExtend() override;
  bool Offset(double d) override;
  void Reverse() override;
  bool Transform(const CMatrix4<double>& m) override;
  double AreaTerm() const override;
  CVec2d CentroidTerm() const override;
  bool IsValid() const override;

 protected:
  double ParamTolerance(double) const override { return g_DistEpsilon; }

 private:
  CVec2d m_pos{0, 0};
  CVec2d m_dir{1, 0};
  // Set from two coincident points: the direction is made up.
  bool m_degenerate = false;
};

}  // namespace kora
