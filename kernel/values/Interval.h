/*
 * Carries a closed range of one variable. The default is the single point 0, not an empty range.
 */
#pragma once
#include <algorithm>

namespace kora {

// A closed interval [lo, hi]; empty when hi < lo.
template <class T>
struct CInterval {
  T lo{0};
  T hi{0};

  constexpr CInterval() = default;
  constexpr CInterval(T lo_, T hi_) : lo(lo_), hi(hi_) {}

  constexpr T Length() const { return hi - lo; }
  constexpr T Middle() const { return (lo + hi) / 2; }
  // Written as a negation so that a range with a NaN bound also counts as empty.
  constexpr bool IsEmpty() const { return !(hi >= lo); }
  constexpr bool Contains(T v, T tolerance = T(0)) const {
    return v >= lo - tolerance && v <= hi + tolerance;
  }
  constexpr bool operator==(const CInterval& o) const { return lo == o.lo && hi == o.hi; }
  constexpr bool operator!=(const CInterval& o) const { return !(*this == o); }
  // Start from [v, v] to cover given values alone: extending the default range by 5 gives [0, 5].
  void Extend(T v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

}  // namespace kora
