/*
 * Gives tests a parabola usable wherever a kora::CCurve2d is expected, with position and
 * derivatives in closed form from one stored bend. The nearest-point search and the length are
 * numeric and go through GetPoint, so they follow a change to its formula, while the two
 * derivatives must be kept in step by hand. The range given to the constructor goes to the base
 * class and does not limit evaluation.
 */
#pragma once
// A curve of no kernel kind, so queries must take their generic path:
// the parabola (t, bend·t·(10 − t)), parameter t.
#include <cmath>

#include "kora/curves/Curve2d.h"

namespace testcurves {

class CBentCurve : public kora::CCurve2d {
 public:
  CBentCurve(double bend, double lo, double hi) : CCurve2d({lo, hi}), m_bend(bend) {}
  CBentCurve* Clone() const override { return new CBentCurve(*this); }
  int Type() const override { return 99; }
  kora::CVec2d GetPoint(double t) const override { return {t, m_bend * t * (10 - t)}; }
  kora::CVec2d GetFirstDer(double t) const override { return {1, m_bend * (10 - 2 * t)}; }
  kora::CVec2d GetSecondDer(double) const override { return {0, -2 * m_bend}; }
  // Coarse sampling, then golden-section refinement; fine for the shallow
  // bends the tests use.
  double GetNearestT(const kora::CVec2d& p, double = kora::g_DistEpsilon) const override {
    auto sq = [&](double t) { return GetPoint(t).SqDistance(p); };
    double best = -20;
    // The scan runs from -20 to 30 whatever the curve's own range is, so the answer may lie
    // outside that range.
    for (double t = -20; t <= 30; t += 0.05)
      if (sq(t) < sq(best)) best = t;
    double a = best - 0.05, b = best + 0.05;
    const double g = (std::sqrt(5.0) - 1) / 2;
    // Each pass keeps about 0.618 of the bracket, so 100 passes shrink its width of 0.1 to the
    // limit of rounding.
    for (int i = 0; i < 100; ++i) {
      const double c = b - g * (b - a), d = a + g * (b - a);
      if (sq(c) < sq(d))
        b = d;
      else
        a = c;
    }
    return (a + b) / 2;
  }
  double Length(double t1, double t2) const override {
    double len = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i)
      len += GetPoint(t1 + (t2 - t1) * i / n).Distance(GetPoint(t1 + (t2 - t1) * (i + 1) / n));
    return len;
  }
  using CCurve2d::Length;
  double ParamAtLength(double length) const override { return StartT() + length; }
  kora::CBox2d Box() const override { return {}; }
  bool DoubleExtend() override { return false; }
  void Reverse() override {}
  bool Transform(const kora::CMatrix4<double>&) override { return false; }
  bool IsValid() const override { return true; }

 private:
  double m_bend;
};

}  // namespace testcurves
