#pragma once
#include <algorithm>
#include <limits>

#include "kora/values/Vec2.h"

namespace kora {

// An axis-aligned 2D box. Default-constructed boxes are empty (invalid) and
// grow with Extend. Valid when max + 1e-12 >= min on every axis, so a box
// holding a NaN is never valid.
template <class T>
struct CBox2 {
  CVec2<T> min{std::numeric_limits<T>::max(), std::numeric_limits<T>::max()};
  CVec2<T> max{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest()};

  constexpr CBox2() = default;
  constexpr CBox2(const CVec2<T>& lo, const CVec2<T>& hi) : min(lo), max(hi) {}
  constexpr CBox2(T minX, T minY, T maxX, T maxY) : min(minX, minY), max(maxX, maxY) {}

  constexpr bool IsValid() const {
    return max.x + T(1e-12) >= min.x && max.y + T(1e-12) >= min.y;
  }
  constexpr T Width() const { return max.x - min.x; }
  constexpr T Height() const { return max.y - min.y; }
  constexpr CVec2<T> Center() const { return (min + max) / T(2); }
  T Diagonal() const { return (max - min).Length(); }

  void Extend(const CVec2<T>& p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
  }
  void Extend(const CBox2& b) {
    if (!b.IsValid()) return;
    Extend(b.min);
    Extend(b.max);
  }
  // Grows the box by d on every side (shrinks for negative d).
  void Inflate(T d) {
    min -= CVec2<T>(d, d);
    max += CVec2<T>(d, d);
  }
  constexpr bool Contains(const CVec2<T>& p, T tolerance = T(0)) const {
    return p.x >= min.x - tolerance && p.x <= max.x + tolerance && p.y >= min.y - tolerance &&
           p.y <= max.y + tolerance;
  }
  // Closed boxes: touching counts.
  constexpr bool Intersects(const CBox2& b, T tolerance = T(0)) const {
    return IsValid() && b.IsValid() && b.min.x <= max.x + tolerance && min.x <= b.max.x + tolerance &&
           b.min.y <= max.y + tolerance && min.y <= b.max.y + tolerance;
  }
  constexpr bool operator==(const CBox2& o) const { return min == o.min && max == o.max; }
  constexpr bool operator!=(const CBox2& o) const { return !(*this == o); }
};

using CBox2d = CBox2<double>;

}  // namespace kora
