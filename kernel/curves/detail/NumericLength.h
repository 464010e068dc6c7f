#pragma once
#include <algorithm>
#include <cmath>

#include "kora/curves/Curve2d.h"

namespace kora {

// The parameter at a signed length from the start of a curve whose
// parameter is not its length: bracket the root of the monotone length
// function, then Newton steps on it, falling back to bisection whenever a
// step leaves the bracket. Each step integrates only the piece it moves over.
// The search stays inside (lowLimit, highLimit); a length it cannot reach
// there gives NaN.
inline double SolveParamAtLength(const CCurve2d& c, double target, double lowLimit = -HUGE_VAL,
                                 double highLimit = HUGE_VAL) {
  const double s0 = c.StartT();
  if (!std::isfinite(target) || target == 0) return s0;
  const auto signedLength = [&c](double from, double to) {
    return to >= from ? c.Length(from, to) : -c.Length(to, from);
  };
  const double total = c.Length(), span = c.GetRange().Length();
  const double tol = 1e-12 * (1 + std::fabs(target));
  double t = s0 + (total > 0 && span > 0 ? target * span / total : target);
  // Steps towards a limit go at most halfway to it.
  t = std::min(std::max(t, 0.5 * (lowLimit + s0)), 0.5 * (s0 + highLimit));
  double f = signedLength(s0, t) - target;
  if (!std::isfinite(f)) return NAN;
  // Bracket [a, b] with f(a) <= 0 <= f(b).
  double a = t, fa = f, b = t, fb = f;
  double step = std::fabs(t - s0) > 0 ? std::fabs(t - s0) : 1;
  // Growing steps stop when they no longer move (against a limit or at
  // the end of the doubles).
  for (int i = 0; i < 200 && fa > 0; ++i, step *= 2) {
    const double next = std::max(a - step, 0.5 * (a + lowLimit));
    if (!(next < a)) break;
    b = a;
    fb = fa;
    a = next;
    fa = fb - signedLength(a, b);
  }
  for (int i = 0; i < 200 && fb < 0; ++i, step *= 2) {
    const double next = std::min(b + step, 0.5 * (b + highLimit));
    if (!(next > b)) break;
    a = b;
    fa = fb;
    b = next;
    fb = fa + signedLength(a, b);
  }
  if (!(fa <= 0 && fb >= 0)) return NAN;
  // Start from the end nearer the root.
  t = fa > -fb ? a : b;
  f = fa > -fb ? fa : fb;
  for (int i = 0; i < 100 && std::fabs(f) > tol && b - a > 1e-15 * (1 + std::fabs(a)); ++i) {
    if (f < 0) {
      a = t;
      fa = f;
    } else {
      b = t;
      fb = f;
    }
    const double speed = c.GetFirstDer(t).Length();
    double next = speed > 0 ? t - f / speed : 0.5 * (a + b);
    if (!(next > a && next < b)) next = 0.5 * (a + b);
    f += signedLength(t, next);
    t = next;
  }
  return t;
}

}  // namespace kora
