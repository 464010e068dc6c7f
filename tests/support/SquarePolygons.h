#pragma once
#include <vector>

#include "core/RefPtr.h"
#include "topology/Polygon.h"

namespace kora::testing {

// The square [lo, hi]², counter-clockwise.
inline CRefPtr<CPolygon> Square(double lo, double hi) {
  CRefPtr<CPolygon> p(new CPolygon);
  p->AddLoop(new CLoop(std::vector<CVec2d>{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}, true));
  return p;
}

// The square [0, 4]² with the square hole [1, 3]².
inline CRefPtr<CPolygon> SquareWithHole() {
  CRefPtr<CPolygon> p(new CPolygon);
  p->AddLoop(new CLoop(std::vector<CVec2d>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true));
  p->AddLoop(new CLoop(std::vector<CVec2d>{{1, 1}, {1, 3}, {3, 3}, {3, 1}}, true));
  return p;
}

}  // namespace kora::testing
