#pragma once
// Small numeric helpers shared by the angle and rounding functions.
#include <cmath>

#include "kora/values/Pi.h"

namespace tova::detail {

using kora::kHalfPi;
using kora::kPi;
using kora::kTwoPi;

// acos clamped to its domain: rounding may push a cosine just past ±1.
inline double safeAcos(double x) {
  if (x > 1) return 0;
  if (x < -1) return kPi;
  return std::acos(x);
}

// sqrt of a value that rounding may push just below 0 (a point a hair
// outside a circle): 0 there; NaN stays NaN.
inline double safeSqrt(double x) { return x > 0 ? std::sqrt(x) : (std::isnan(x) ? x : 0.0); }

// Nearest integer, halves away from zero; everything in [−0.4, 0.4], and NaN,
// is exactly 0.
inline double roundNearest(double x) {
  if (x > 0.4) return std::floor(x + 0.5);
  if (x < -0.4) return -std::floor(0.5 - x);
  return 0;
}

}  // namespace tova::detail
