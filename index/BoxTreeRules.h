#pragma once
// The rules both box tree searches share: how a box is filed below a node,
// when a box meets a query, and the float bounds that stand in for boxes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tova {
namespace boxtree {

inline std::uintptr_t handleKey(const void* data) { return reinterpret_cast<std::uintptr_t>(data); }

// The float next to f towards -infinity (floatBefore) or +infinity
// (floatAfter); infinities and NaN stay as they are.
inline float floatBefore(float f) {
  if (std::isnan(f) || f == -std::numeric_limits<float>::infinity()) return f;
  if (f == 0) return -std::numeric_limits<float>::denorm_min();
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits += f > 0 ? -1 : 1;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline float floatAfter(float f) { return -floatBefore(-f); }

// The nearest float not above (floatBelow) or not below (floatAbove) v. A
// value beyond the float range gives the largest float of its sign (so a
// stored bound is never infinite), or the infinity on its far side.
inline float floatBelow(double v) {
  constexpr float kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v >= kMax) return kMax;
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  const float f = static_cast<float>(v);
  return static_cast<double>(f) <= v ? f : floatBefore(f);
}

inline float floatAbove(double v) { return -floatBelow(-v); }

// Corners match within the machine epsilon; identical corners always match,
// infinite coordinates included.
template <class Point>
bool sameCorner(const Point& a, const Point& b) {
  const double eps = std::numeric_limits<double>::epsilon();
  return a == b || a.SqDistance(b) <= eps * eps;
}

// Children of each side of each axis, as bit masks over child numbers.
template <class Traits>
struct ChildSides {
  static constexpr unsigned kAll = (1u << Traits::kChildCount) - 1;
  static constexpr unsigned plus(int axis) {
    unsigned mask = 0;
    for (int sides = 0; sides < Traits::kChildCount; ++sides)
      if (sides & (1 << axis)) mask |= 1u << Traits::kChildOfSides[sides];
    return mask;
  }
  static constexpr unsigned minus(int axis) { return kAll & ~plus(axis); }
};

// The side that an axis takes where a box's corner equals the node's corner
// exactly: a bit of a hash of the box's handle and depth. Any choice keeps the
// searches exact, since a box filed on the far side with the node's own
// corner fails every condition that side is pruned by; the hash spreads
// identical boxes over the children instead of stacking them into a chain.
inline unsigned tieSides(const void* data, int depth) {
  std::uint64_t z = handleKey(data) + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(depth + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<unsigned>(z ^ (z >> 31));
}

// The child of a node that a box goes to: by start corners at a start level
// (even depth), by end corners at an end level. A sign of 0 counts as - at a
// start level and as + at an end level, equal coordinates go by tieSides;
// corners that cannot be compared go to the last child.
template <class Traits>
int childOf(const typename Traits::Box& box, const void* data, const typename Traits::Box& at, int depth) {
  const bool startLevel = depth % 2 == 0;
  const auto& q = startLevel ? box.min : box.max;
  const auto& p = startLevel ? at.min : at.max;
  int sign[Traits::kAxes];
  if (!Traits::compare(q, p, sign)) return Traits::kChildCount - 1;
  int sides = 0;
  for (int k = 0; k < Traits::kAxes; ++k) {
    const bool plus = q[k] == p[k] ? (tieSides(data, depth) >> k & 1u) != 0 : startLevel ? sign[k] > 0 : sign[k] >= 0;
    if (plus) sides |= 1 << k;
  }
  return Traits::kChildOfSides[sides];
}

// Start condition: the query's end corner is not below the box's start corner
// on any axis; end condition: the query's start corner is not above the box's
// end corner. Exact or tolerant as Traits compares.
template <class Traits>
bool startHolds(const typename Traits::Box& query, const typename Traits::Box& box) {
  int sign[Traits::kAxes];
  if (!Traits::compare(query.max, box.min, sign)) return false;
  for (int k = 0; k < Traits::kAxes; ++k)
    if (sign[k] < 0) return false;
  return true;
}

template <class Traits>
bool endHolds(const typename Traits::Box& query, const typename Traits::Box& box) {
  int sign[Traits::kAxes];
  if (!Traits::compare(query.min, box.max, sign)) return false;
  for (int k = 0; k < Traits::kAxes; ++k)
    if (sign[k] > 0) return false;
  return true;
}

// Float thresholds of a query per axis, against a box's bounds rounded
// outwards (low = floatBelow(min), high = floatAbove(max)). A box may meet
// the query only if low < startPossible and high > endPossible on every
// axis, and surely meets it if low < startSure and high > endSure. When
// touching boxes are left out, a meeting box surely does not touch the query
// if low < touchStart and high > touchEnd on every axis.
template <int Axes>
struct Thresholds {
  float startPossible[Axes], startSure[Axes];
  float endPossible[Axes], endSure[Axes];
  float touchStart[Axes], touchEnd[Axes];
};

}  // namespace boxtree
}  // namespace tova
