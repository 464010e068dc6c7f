#pragma once
#include <cmath>

namespace kora {
namespace quadrature {

// Ten-point Gauss-Legendre rule on [a, b].
template <class F>
double GaussLegendre10(const F& f, double a, double b) {
  static constexpr double x[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                  0.8650633666889845, 0.9739065285171717};
  static constexpr double w[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                  0.1494513491505806, 0.0666713443086881};
  const double c = 0.5 * (a + b), h = 0.5 * (b - a);
  double s = 0;
  for (int i = 0; i < 5; ++i) s += w[i] * (f(c - h * x[i]) + f(c + h * x[i]));
  return s * h;
}

namespace detail {
template <class F>
double Adaptive(const F& f, double a, double b, double whole, double tol, int depth, int& budget) {
  const double m = 0.5 * (a + b);
  const double left = GaussLegendre10(f, a, m), right = GaussLegendre10(f, m, b);
  budget -= 2;
  const double sum = left + right;
  if (depth <= 0 || budget <= 0 || std::fabs(sum - whole) <= tol || !std::isfinite(sum)) return sum;
  return Adaptive(f, a, m, left, 0.5 * tol, depth - 1, budget) + Adaptive(f, m, b, right, 0.5 * tol, depth - 1, budget);
}
}  // namespace detail

// ∫f over [a, b] by bisecting until two levels agree within a relative
// tolerance. A depth bound and a budget of rule applications keep
// non-smooth, steep or non-finite integrands finite in time (the result is
// then less accurate).
template <class F>
double Integrate(const F& f, double a, double b, double relTol = 1e-12, int panels = 4) {
  if (!(b > a)) return 0;
  double total = 0, scale = 0;
  const double h = (b - a) / panels;
  double parts[64];
  if (panels > 64) panels = 64;
  for (int i = 0; i < panels; ++i) {
    parts[i] = GaussLegendre10(f, a + i * h, i + 1 == panels ? b : a + (i + 1) * h);
    scale += std::fabs(parts[i]);
  }
  const double tol = relTol * (scale > 0 ? scale : 1) / panels;
  int budget = 4000;
  for (int i = 0; i < panels; ++i)
    total += detail::Adaptive(f, a + i * h, i + 1 == panels ? b : a + (i + 1) * h, parts[i], tol, 14, budget);
  return total;
}

}  // namespace quadrature
}  // namespace kora
