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
inline int RayCrossing(const CVec2d& a, const CVec2d& b, const CVec2d& p) {
  const bool up = b.y > p.y;
  if ((a.y > p.y) == up) return 0;
  if (p.x > std::max(a.x, b.x)) return 0;
  if (p.x < std::min(a.x, b.x)) return up ? 1 : -1;
  const int side = Orientation(a, b, p);
  if (up) return side > 0 ? 1 : 0;
  return side <= 0 ? -1 : 0;
}

}  // namespace kora
