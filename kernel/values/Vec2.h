#pragma once
#include <cmath>

namespace kora {

// A 2D point or vector.
template <class T>
struct CVec2 {
  T x{0};
  T y{0};

  constexpr CVec2() = default;
  constexpr CVec2(T x_, T y_) : x(x_), y(y_) {}
  template <class U>
  constexpr explicit CVec2(const CVec2<U>& o) : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)) {}

  constexpr CVec2 operator+(const CVec2& o) const { return {x + o.x, y + o.y}; }
  constexpr CVec2 operator-(const CVec2& o) const { return {x - o.x, y - o.y}; }
  constexpr CVec2 operator-() const { return {-x, -y}; }
  constexpr CVec2 operator*(T s) const { return {x * s, y * s}; }
  constexpr CVec2 operator/(T s) const { return {x / s, y / s}; }
  CVec2& operator+=(const CVec2& o) { x += o.x; y += o.y; return *this; }
  CVec2& operator-=(const CVec2& o) { x -= o.x; y -= o.y; return *this; }
  CVec2& operator*=(T s) { x *= s; y *= s; return *this; }
  CVec2& operator/=(T s) { x /= s; y /= s; return *this; }
  constexpr bool operator==(const CVec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const CVec2& o) const { return !(*this == o); }
  T& operator[](int i) { return i == 0 ? x : y; }
  const T& operator[](int i) const { return i == 0 ? x : y; }

  constexpr T Dot(const CVec2& o) const { return x * o.x + y * o.y; }
  // z component of the 3D cross product: positive when o is to the left.
  constexpr T Cross(const CVec2& o) const { return x * o.y - y * o.x; }
  constexpr T SqLength() const { return x * x + y * y; }
  T Length() const { return std::hypot(x, y); }
  T Distance(const CVec2& o) const { return (*this - o).Length(); }
  constexpr T SqDistance(const CVec2& o) const { return (*this - o).SqLength(); }
  // The vector turned a quarter counter-clockwise.
  constexpr CVec2 Perp() const { return {-y, x}; }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

  // Scales to unit length and returns the former length; a zero or
  // non-finite vector is left as it is and 0 is returned.
  T Normalize() {
    const T len = Length();
    if (!(len > T(0)) || !std::isfinite(len)) return T(0);
    x /= len;
    y /= len;
    return len;
  }
  CVec2 Normalized() const {
    CVec2 v = *this;
    v.Normalize();
    return v;
  }
};

template <class T>
constexpr CVec2<T> operator*(T s, const CVec2<T>& v) { return v * s; }

using CVec2d = CVec2<double>;

}  // namespace kora
