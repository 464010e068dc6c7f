#pragma once
#include <initializer_list>
#include <vector>

#include "curves/Arc2d.h"
#include "curves/Line2d.h"
#include "topology/Loop.h"
#include "topology/Polygon.h"

namespace kora {
namespace testing {

constexpr double kPi = 3.141592653589793;

inline CLoop* PolylineLoop(std::initializer_list<CVec2d> points) {
  return new CLoop(std::vector<CVec2d>(points), true);
}

inline CLoop* Rectangle(double x0, double y0, double x1, double y1, bool ccw = true) {
  CLoop* loop = PolylineLoop({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  if (!ccw) loop->Reverse();
  return loop;
}

// A circle of two half arcs.
inline CLoop* Circle(const CVec2d& c, double r, bool ccw = true) {
  CLoop* loop = new CLoop;
  const int s = ccw ? 1 : -1;
  loop->AddCurve(new CArc2d(c, c + CVec2d(r, 0), c - CVec2d(r, 0), s));
  loop->AddCurve(new CArc2d(c, c - CVec2d(r, 0), c + CVec2d(r, 0), s));
  return loop;
}

// A slot: straight sides of length w at y = ±r from x = 0 to w, round ends.
inline CLoop* Slot(double w, double r) {
  CLoop* loop = new CLoop;
  loop->AddCurve(new CLine2d({0, -r}, {w, -r}));
  loop->AddCurve(new CArc2d({w, 0}, {w, -r}, {w, r}, 1));
  loop->AddCurve(new CLine2d({w, r}, {0, r}));
  loop->AddCurve(new CArc2d({0, 0}, {0, r}, {0, -r}, 1));
  return loop;
}

inline CPolygon* PolygonOf(std::initializer_list<CLoop*> loops) {
  CPolygon* p = new CPolygon;
  for (CLoop* l : loops) p->AddLoop(l);
  return p;
}

}  // namespace testing
}  // namespace kora
