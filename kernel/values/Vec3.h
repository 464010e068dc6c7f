/*
 * Supplies the 3D vector arithmetic that boxes, frames and matrices build on. Binary operators
 * return new values and the compound ones change the vector in place. Normalize rests on Length,
 * which rests on SqLength, and reports failure by returning 0.
 */
#pragma once
#include <cmath>

namespace kora {

// A 3D point or vector.
template <class T>
struct CVec3 {
  T x{0};
  T y{0};
  T z{0};

  constexpr CVec3() = default;
  constexpr CVec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
  template <class U>
  constexpr explicit CVec3(const CVec3<U>& o)
      : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)), z(static_cast<T>(o.z)) {}

  constexpr CVec3 operator+(const CVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr CVec3 operator-(const CVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr CVec3 operator-() const { return {-x, -y, -z}; }
  constexpr CVec3 operator*(T s) const { return {x * s, y * s, z * s}; }
  constexpr CVec3 operator/(T s) const { return {x / s, y / s, z / s}; }
  CVec3& operator+=(const CVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  CVec3& operator-=(const CVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  CVec3& operator*=(T s) { x *= s; y *= s; z *= s; return *this; }
  CVec3& operator/=(T s) { x /= s; y /= s; z /= s; return *this; }
  // Exact comparison, without tolerance; a vector holding a NaN is unequal even to itself.
  constexpr bool operator==(const CVec3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const CVec3& o) const { return !(*this == o); }
  T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr T Dot(const CVec3& o) const { return x * o.x + y * o.y + z * o.z; }
  // Right-handed: x cross y gives z, as (1, 0, 0) and (0, 1, 0) yield (0, 0, 1). Parallel vectors
  // give zero.
  constexpr CVec3 Cross(const CVec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  constexpr T SqLength() const { return x * x + y * y + z * z; }
  // The squares set the usable range: with doubles, components near 1e200 give infinity and those
  // near 1e-200 give 0.
  T Length() const { return std::sqrt(SqLength()); }
  T Distance(const CVec3& o) const { return (*this - o).Length(); }
  constexpr T SqDistance(const CVec3& o) const { return (*this - o).SqLength(); }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  // Scales to unit length and returns the former length; a zero or
  // non-finite vector is left as it is and 0 is returned.
  T Normalize() {
    const T len = Length();
    // The negated test also catches a NaN length. A length that overflowed is refused too, even
    // when each component is finite.
    if (!(len > T(0)) || !std::isfinite(len)) return T(0);
    x /= len;
    y /= len;
    z /= len;
    return len;
  }
  // A vector that cannot be scaled comes back unchanged, so the result may not have unit length;
  // call Normalize and test for 0 where that matters.
  CVec3 Normalized() const {
    CVec3 v = *this;
    v.Normalize();
    return v;
  }
};

template <class T>
constexpr CVec3<T> operator*(T s, const CVec3<T>& v) { return v * s; }

using CVec3d = CVec3<double>;
using CVec3f = CVec3<float>;

}  // namespace kora
