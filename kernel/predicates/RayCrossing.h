#pragma once
#include <algorithm>

#include "kora/predicates/Orientation.h"
#include "kora/values/Vec2.h"

namespace kora {

// The kernel's one crossing rule: what the segment a→b adds to the signed
// crossing count of the ray from p towards +x (+1 crossing it upwards, −1
// downwards). A vertex at the ray's height counts as below it, so that the
// count of a closed path is its winding number about every point off it; a
// point on the segment counts as right of it. Exact: the side comes from
// Orientation, and the box tests only decide what it would.
//
// side() gives Orientation(a, b, p); it is asked only where the box tests
// leave the crossing open, so that a caller holding the products already
// (a boundary test before) computes them once.
template <class Side>
inline int RayCrossing(const CVec2d& a, const CVec2d& b, const CVec2d& p, Side&& side) {
  const bool up = b.y > p.y;
  if ((a.y > p.y) == up) return 0;
  if (p.x > std::max(a.x, b.x)) return 0;
  if (p.x < std::min(a.x, b.x)) return up ? 1 : -1;
  const int s = side();
  if (up) return s > 0 ? 1 : 0;
  return s <= 0 ? -1 : 0;
}
inline int RayCrossing(const CVec2d& a, const CVec2d& b, const CVec2d& p) {
  return RayCrossing(a, b, p, [&] { return Orientation(a, b, p); });
}

}  // namespace kora
