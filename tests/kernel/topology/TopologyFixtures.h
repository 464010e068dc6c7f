#pragma once
#include <initializer_list>
#include <random>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora {
namespace testing {

using kora::kPi;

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

// A closed loop through random points of a small grid (so that rays and
// sides meet at vertices and run along one another), each side a line or an
// arc of either sense bulging up to more than a half turn; null when the
// points left nothing.
inline CLoop* RandomLoopOfLinesAndArcs(std::mt19937& rng) {
  std::uniform_int_distribution<int> cell(0, 6), count(3, 7), kind(0, 3);
  std::vector<CVec2d> pts;
  for (int i = count(rng); i > 0; --i) pts.emplace_back(cell(rng), cell(rng));
  CLoop* loop = new CLoop;
  for (size_t i = 0; i < pts.size(); ++i) {
    const CVec2d a = pts[i], b = pts[(i + 1) % pts.size()];
    if (a == b) continue;
    const int k = kind(rng);
    if (k == 0)
      loop->AddCurve(new CLine2d(a, b));
    else
      loop->AddCurve(new CArc2d(a, b, a.Distance(b) * (0.5 + 0.4 * k), static_cast<CArc2d::ArcType>(k)));
  }
  if (loop->CoedgeCount() > 0) return loop;
  delete loop;
  return nullptr;
}

}  // namespace testing
}  // namespace kora
