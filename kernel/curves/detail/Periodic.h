#pragma once
#include <cmath>

#include "kora/values/Interval.h"

namespace kora {

// Of the parameters t + k·period (one point of a closed carrier), the one
// inside the range, or else the one nearest to it.
inline double NearestToRange(double t, double period, const CInterval<double>& range) {
  if (range.Contains(t)) return t;
  if (!std::isfinite(t) || !(period > 0) || !std::isfinite(period)) return range.lo;
  double after = t + period * std::floor((range.lo - t) / period);
  if (after < range.lo) after += period;
  if (after <= range.hi) return after;
  const double before = after - period;
  return after - range.hi <= range.lo - before ? after : before;
}

}  // namespace kora
