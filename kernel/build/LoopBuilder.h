#pragma once
#include "kora/core/Export.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Loop.h"
#include "kora/values/Vec2.h"

namespace kora {

// Builds standard loops. Every result is a new loop with no reference held
// (the caller owns it), or null.
class KORA_API GLoopBuilder {
 public:
  // The axis-parallel rectangle of the given width (along x) and height
  // (along y) centred on centre: four lines counter-clockwise from the lower
  // left corner. Null unless both sizes exceed g_DistEpsilon and all values
  // are finite.
  static CLoop* CreateRect(double width, double height, const CVec2d& centre);

  // The rectangle around a base line: its long sides run parallel to the
  // line at halfWidth on either side, its short sides cross the line's
  // prolongation at extension beyond each end (0: through the end points;
  // negative shortens). Four lines counter-clockwise, starting at the
  // corner right of and before the line's start and running first along
  // the line's direction. Null for a null or invalid line, halfWidth not
  // above g_DistEpsilon, non-finite sizes, or a length (line plus both
  // extensions) not above g_DistEpsilon.
  static CLoop* CreateRect(const CLine2d* base, const double& halfWidth, const double& extension);
};

}  // namespace kora
