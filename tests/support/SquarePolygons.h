#pragma once
#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"

namespace kora::testing {

// The square [lo, hi]², counter-clockwise.
inline CRefPtr<CPolygon> Square(double lo, double hi) { return PolygonOf({Rectangle(lo, lo, hi, hi)}); }

// The square [0, 4]² with the square hole [1, 3]².
inline CRefPtr<CPolygon> SquareWithHole() {
  return PolygonOf({Rectangle(0, 0, 4, 4), PolylineLoop({{1, 1}, {1, 3}, {3, 3}, {3, 1}})});
}

}  // namespace kora::testing
