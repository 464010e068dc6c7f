#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"

namespace kora {

// A rational B-spline of a degree from 1 to kMaxDegree; parameters are knot
// values and the range starts as the knot domain [knots[degree],
// knots[count of points]]. Beyond the domain the end span's polynomial goes
// on, so SetRange or Extend past the ends prolongs the spline smoothly.
class KORA_API CNurbsCurve2d : public CCurve2d {
 public:
  static constexpr int kMaxDegree = 16;

  CNurbsCurve2d() = default;
  // Valid when there are points + degree + 1 non-decreasing finite knots
  // spanning a non-empty domain, one positive finite weight per point and
  // finite points; otherwise the curve keeps its data and reports IsValid false.
  CNurbsCurve2d(int degree, std::vector<double> knots, std::vector<double> weights,
                std::vector<CVec2d> controlPoints);

  CNurbsCurve2d* Clone() const override { return new CNurbsCurve2d(*this); }
  int Type() const override { return kNurbs; }

  int Degree() const { return m_degree; }
  const std::vector<double>& Knots() const { return m_knots; }
  const std::vector<double>& Weights() const { return m_weights; }
  const std::vector<CVec2d>& ControlPoints() const { return m_points; }

  CVec2d GetPoint(double t) const override;
  CVec2d GetFirstDer(double t) const override;
  CVec2d GetSecondDer(double t) const override;
  // Within the range: the nearest of the range's local minima and its ends.
  double GetNearestT(const CVec2d& p, double tolerance = g_DistEpsilon) const override;
  using CCurve2d::Length;
  double Length(double t1, double t2) const override;
  // The control polygon's length.
  double ApprLength() const override;
  double ParamAtLength(double length) const override;
  CBox2d Box() const override;
  bool DoubleExtend() override;
  void Reverse() override;
  bool Transform(const CMatrix4<double>& m) override;
  bool IsValid() const override { return m_valid; }

 protected:
  // Refuses a prolongation that meets a zero of the weight function.
  bool AcceptsRange(const CInterval<double>& range) const override;

 private:
  // Basis functions of the span holding t (or the end span) and their
  // derivatives up to order, in ders[k][j]; the span's index.
  int Basis(double t, int order, double (*ders)[kMaxDegree + 1]) const;
  double WeightAt(double t) const;
  // The first zero of the weight function before the domain (atStart) or
  // after it; ±infinity when there is none.
  double PoleBeyond(bool atStart) const;
  // Point and derivatives up to order (at most 2) at t, from the
  // homogeneous de Boor sums of the span that holds t (or the end span).
  void Evaluate(double t, int order, CVec2d* out) const;
  int SpanOf(double t) const;
  // Calls piece(a, b) for each part of [lo, hi] between successive knots.
  template <class F>
  void ForEachPiece(double lo, double hi, const F& piece) const;
  bool Validate() const;

  int m_degree = 1;
  std::vector<double> m_knots;
  std::vector<double> m_weights;
  std::vector<CVec2d> m_points;
  bool m_valid = false;
};

}  // namespace kora
