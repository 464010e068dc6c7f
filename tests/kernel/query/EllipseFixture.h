/*
 * Computes points and derivatives of an ellipse from closed formulas and builds the rest on them:
 * the nearest parameter by sampling and Newton steps, the length by summing speeds, the box from
 * ends and axis points. The sense and the range together fix the direction of travel, so reversal
 * changes both.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "curves/Curve2d.h"

namespace kora {
namespace testing {

// An axis-aligned ellipse arc built on the bare curve interface, so that the
// numeric paths (everything that is neither a line nor an arc) have a
// curve to work on. Parameter: the major radius times the eccentric angle.
class CTestEllipse : public CCurve2d {
 public:
  CTestEllipse(const CVec2d& centre, double a, double b, double t0, double t1, int sense = 1)
      : CCurve2d({t0, t1}), m_c(centre), m_a(a), m_b(b), m_s(sense) {}

  CTestEllipse* Clone() const override { return new CTestEllipse(*this); }
  int Type() const override { return kEllipse; }
  CVec2d GetPoint(double t) const override {
    const double q = m_s * t / m_a;
    return m_c + CVec2d(m_a * std::cos(q), m_b * std::sin(q));
  }
  CVec2d GetFirstDer(double t) const override {
    const double q = m_s * t / m_a;
    return CVec2d(-m_a * std::sin(q), m_b * std::cos(q)) * (m_s / m_a);
  }
  // With a sense of 1 or -1 its square is 1, so no sign factor is needed here, unlike in the first
  // derivative.
  CVec2d GetSecondDer(double t) const override {
    const double q = m_s * t / m_a;
    return CVec2d(-m_a * std::cos(q), -m_b * std::sin(q)) / (m_a * m_a);
  }
  double GetNearestT(const CVec2d& p, double = g_DistEpsilon) const override {
    const double period = 2 * kPi * m_a;
    double best = StartT(), bestD = 1e300;
    // Samples a whole turn, not just the range, so that the Newton steps start near the global
    // minimum.
    for (int i = 0; i < 256; ++i) {
      const double t = StartT() + period * i / 256;
      const double d = GetPoint(t).SqDistance(p);
      if (d < bestD) bestD = d, best = t;
    }
    // Newton steps on r.Dot(d1) = 0, where the distance is stationary; a zero or NaN slope ends
    // them before the division.
    for (int i = 0; i < 30; ++i) {
      const CVec2d d1 = GetFirstDer(best), d2 = GetSecondDer(best), r = GetPoint(best) - p;
      const double f = r.Dot(d1), g = d1.Dot(d1) + r.Dot(d2);
      if (!(std::fabs(g) > 0)) break;
      best -= f / g;
    }
    // The representative nearest the range.
    const double mid = Range().Middle();
    return best + period * std::round((mid - best) / period);
  }
  double Length(double t1, double t2) const override {
    const int n = 2000;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += GetFirstDer(t1 + (t2 - t1) * (i + 0.5) / n).Length();
    return std::fabs(sum * (t2 - t1) / n);
  }
  double ParamAtLength(double length) const override { return StartT() + length; }
  CBox2d Box() const override {
    CBox2d box;
    box.Extend(StartPoint());
    box.Extend(EndPoint());
    const double quarter = 0.5 * kPi * m_a;
    // Axis extremes lie at multiples of a quarter turn; with m_a = 1 and a start of 0.1 the first
    // is at about 1.571.
    const double first = std::ceil(StartT() / quarter) * quarter;
    for (double t = first; t <= EndT(); t += quarter) box.Extend(GetPoint(t));
    return box;
  }
  bool Extend() override { return SetRange({StartT(), StartT() + 2 * kPi * m_a}); }
  bool DoubleExtend() override { return Extend(); }
  void Reverse() override {
    // Negating both sense and parameter keeps the angle, so the same points run backwards: range
    // 1..3 becomes -3..-1.
    m_s = -m_s;
    m_range = {-m_range.hi, -m_range.lo};
  }
  bool Transform(const CMatrix4<double>&) override { return false; }
  bool IsValid() const override {
    return m_c.IsFinite() && m_a > 0 && m_b > 0 && m_range.Length() > 0 &&
           m_range.Length() <= 2 * kPi * m_a * (1 + 1e-12);
  }

 protected:
  bool AcceptsRange(const CInterval<double>& r) const override {
    return r.Length() <= 2 * kPi * m_a * (1 + 1e-12);
  }

 private:
  static constexpr double kPi = 3.141592653589793;
  CVec2d m_c;
  double m_a, m_b;
  int m_s;
};

}  // namespace testing
}  // namespace kora
