#pragma once
// Bracketing root search on one interval, shared by the numeric curve
// helpers. Internal to the kernel.
#include <algorithm>
#include <cmath>
#include <vector>

namespace kora {
namespace rootscan {

// A root of f in [a, b] where f(a) and f(b) have opposite signs: regula
// falsi with the Illinois correction, bisection when it stalls. Bounded.
template <class F>
double RefineRoot(const F& f, double a, double b, double fa, double fb) {
  int side = 0;
  double t = 0.5 * (a + b);
  for (int i = 0; i < 100 && b - a > 1e-15 * (1 + std::fabs(a) + std::fabs(b)); ++i) {
    t = (a * fb - b * fa) / (fb - fa);
    if (!(t > a && t < b) || i % 8 == 7) t = 0.5 * (a + b);
    const double ft = f(t);
    if (ft == 0 || !std::isfinite(ft)) return t;
    if ((ft < 0) == (fa < 0)) {
      a = t;
      fa = ft;
      if (side == -1) fb *= 0.5;
      side = -1;
    } else {
      b = t;
      fb = ft;
      if (side == 1) fa *= 0.5;
      side = 1;
    }
  }
  return t;
}

// The extremum of f in [a, b] of the kind sign says (+1 a maximum, −1 a
// minimum), by golden section; its argument.
template <class F>
double RefineExtremum(const F& f, double a, double b, double sign) {
  const double g = 0.6180339887498949;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = sign * f(c), fd = sign * f(d);
  for (int i = 0; i < 80 && b - a > 1e-15 * (1 + std::fabs(a) + std::fabs(b)); ++i) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = sign * f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = sign * f(d);
    }
  }
  return 0.5 * (a + b);
}

// Appends to roots (ascending) every root of f over [lo, hi] sampled at
// samples + 1 points: sign changes between samples, zero samples, and pairs
// of close roots hidden between samples, found at an extremum of f that
// turns back toward zero without reaching it on a sample.
template <class F>
void FindRoots(const F& f, double lo, double hi, int samples, std::vector<double>& roots) {
  if (!(hi > lo) || samples < 1) return;
  const std::size_t first = roots.size();
  std::vector<double> ts(samples + 1), vs(samples + 1);
  for (int i = 0; i <= samples; ++i) {
    ts[i] = i == samples ? hi : lo + (hi - lo) * i / samples;
    vs[i] = f(ts[i]);
  }
  const auto bracket = [&](double a, double b, double fa, double fb) {
    if (fa == 0 || fb == 0 || (fa < 0) == (fb < 0)) return;
    roots.push_back(RefineRoot(f, a, b, fa, fb));
  };
  for (int i = 0; i <= samples; ++i) {
    if (!std::isfinite(vs[i])) continue;
    if (vs[i] == 0) {
      roots.push_back(ts[i]);
      continue;
    }
    if (i == samples || !std::isfinite(vs[i + 1])) continue;
    bracket(ts[i], ts[i + 1], vs[i], vs[i + 1]);
    // |f| falling then rising around sample i + 1 without a sign change:
    // f may dip through zero and back between the neighbours.
    if (i + 2 <= samples && std::isfinite(vs[i + 2]) && (vs[i] < 0) == (vs[i + 1] < 0) &&
        (vs[i + 1] < 0) == (vs[i + 2] < 0) && vs[i + 1] != 0 && vs[i + 2] != 0 &&
        std::fabs(vs[i + 1]) < std::fabs(vs[i]) && std::fabs(vs[i + 1]) < std::fabs(vs[i + 2])) {
      const double sign = vs[i + 1] < 0 ? 1 : -1;
      const double m = RefineExtremum(f, ts[i], ts[i + 2], sign);
      const double fm = f(m);
      if (fm == 0) {
        roots.push_back(m);
      } else if ((fm < 0) != (vs[i + 1] < 0)) {
        bracket(ts[i], m, vs[i], fm);
        bracket(m, ts[i + 2], fm, vs[i + 2]);
      }
    }
  }
  std::sort(roots.begin() + first, roots.end());
}

}  // namespace rootscan
}  // namespace kora
