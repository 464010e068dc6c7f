#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"

namespace kora {

// An arc seen as its chord from a to b plus the circular segment between
// chord and arc (turning with sign s, +1 counter-clockwise): the arc winds
// about p as the chord does, plus s when p lies in that segment. A full
// circle has no chord and winds s about the points of its disk.
struct KORA_API CArcEdge {
  CVec2d a, b, centre;
  double radius = 0;
  int sign = 1;
  bool full = false;
  CBox2d box;
};

// Packs one curve as an arc edge (false for other kinds).
KORA_API bool MakeArcEdge(const CCurve2d& curve, CArcEdge& edge);

}  // namespace kora
