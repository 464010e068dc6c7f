/*
 * Tracks the axis-aligned extent of 3D points. A box starts inside out, so the first point
 * extended into it becomes both corners and later points or boxes can only widen it. IsValid
 * decides whether a box counts: merging skips an invalid box and an intersection with one is
 * false.
 */
#pragma once
#include <algorithm>
#include <limits>

#include "kora/values/Vec3.h"

namespace kora {

// An axis-aligned 3D box; the same conventions as CBox2.
template <class T>
struct CBox3 {
  CVec3<T> min{std::numeric_limits<T>::max(), std::numeric_limits<T>::max(),
               std::numeric_limits<T>::max()};
  CVec3<T> max{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest(),
               std::numeric_limits<T>::lowest()};

  constexpr CBox3() = default;
  constexpr CBox3(const CVec3<T>& lo, const CVec3<T>& hi) : min(lo), max(hi) {}
  constexpr CBox3(T minX, T minY, T minZ, T maxX, T maxY, T maxZ)
      : min(minX, minY, minZ), max(maxX, maxY, maxZ) {}

  constexpr bool IsValid() const {
    return max.x + T(1e-12) >= min.x && max.y + T(1e-12) >= min.y && max.z + T(1e-12) >= min.z;
  }
  // On an empty box the difference overflows to negative infinity, while Center gives the origin,
  // so test IsValid before using either.
  constexpr CVec3<T> Size() const { return max - min; }
  constexpr CVec3<T> Center() const { return (min + max) / T(2); }
  T Diagonal() const { return (max - min).Length(); }

  // The stored value is the first argument of std::min and std::max, so a NaN coordinate compares
  // false and leaves that bound as it was.
  void Extend(const CVec3<T>& p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
  }
  void Extend(const CBox3& b) {
    // The corners of an empty box are the extreme values of T; extending by them would blow this
    // box up to the whole range.
    if (!b.IsValid()) return;
    Extend(b.min);
    Extend(b.max);
  }
  // A negative d beyond half a side makes the box invalid: a side from 0 to 2 with d = -1.5
  // becomes 1.5 to 0.5.
  void Inflate(T d) {
    min -= CVec3<T>(d, d, d);
    max += CVec3<T>(d, d, d);
  }
  constexpr bool Contains(const CVec3<T>& p, T tolerance = T(0)) const {
    return p.x >= min.x - tolerance && p.x <= max.x + tolerance && p.y >= min.y - tolerance &&
           p.y <= max.y + tolerance && p.z >= min.z - tolerance && p.z <= max.z + tolerance;
  }
  constexpr bool Intersects(const CBox3& b, T tolerance = T(0)) const {
    return IsValid() && b.IsValid() && b.min.x <= max.x + tolerance && min.x <= b.max.x + tolerance &&
           b.min.y <= max.y + tolerance && min.y <= b.max.y + tolerance &&
           b.min.z <= max.z + tolerance && min.z <= b.max.z + tolerance;
  }
  constexpr bool operator==(const CBox3& o) const { return min == o.min && max == o.max; }
  constexpr bool operator!=(const CBox3& o) const { return !(*this == o); }
};

using CBox3d = CBox3<double>;

}  // namespace kora
