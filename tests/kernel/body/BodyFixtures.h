#pragma once
#include <cmath>
#include <vector>

#include "kora/body/Body.h"
#include "kora/body/BodyTriangles.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora::test {

using kora::kPi;

// The volume enclosed by a body's triangles (divergence theorem): equal to
// the body's volume only when the triangles close up and face outward.
inline double MeshVolume(const CBody& body, double distance, double angle) {
  CBodyTriangles triangles(&body, distance, angle, 0);
  double v = 0;
  for (int i = 0; i < triangles.TriangleCount(); ++i) {
    CVec3d a, b, c;
    triangles.GetTriangle(i, a, b, c);
    v += a.Dot(b.Cross(c)) / 6.0;
  }
  return v;
}

// A closed polyline loop appended to the polygon (counter-clockwise points
// make an outer loop, clockwise ones a hole).
inline void AddPolyline(CPolygon& polygon, const std::vector<CVec2d>& points) {
  CLoop* loop = polygon.NewLoop();
  for (size_t i = 0; i < points.size(); ++i) loop->AddCurve(new CLine2d(points[i], points[(i + 1) % points.size()]));
}

inline CPolygon* Rectangle(double x0, double y0, double x1, double y1) {
  auto* p = new CPolygon();
  AddPolyline(*p, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  return p;
}

inline CPolygon* Circle(const CVec2d& centre, double r) {
  auto* p = new CPolygon();
  p->NewLoop()->AddCurve(new CArc2d(centre, r, 0, 2 * kPi, 1));
  return p;
}

// A w × h rectangle with corners rounded by radius r, centred at the origin.
inline CPolygon* RoundedRectangle(double w, double h, double r) {
  auto* p = new CPolygon();
  CLoop* loop = p->NewLoop();
  const double a = w / 2, b = h / 2;
  loop->AddCurve(new CLine2d({-a + r, -b}, {a - r, -b}));
  loop->AddCurve(new CArc2d({a - r, -b + r}, r, -kPi / 2, 0, 1));
  loop->AddCurve(new CLine2d({a, -b + r}, {a, b - r}));
  loop->AddCurve(new CArc2d({a - r, b - r}, r, 0, kPi / 2, 1));
  loop->AddCurve(new CLine2d({a - r, b}, {-a + r, b}));
  loop->AddCurve(new CArc2d({-a + r, b - r}, r, kPi / 2, kPi, 1));
  loop->AddCurve(new CLine2d({-a, b - r}, {-a, -b + r}));
  loop->AddCurve(new CArc2d({-a + r, -b + r}, r, kPi, 1.5 * kPi, 1));
  return p;
}

inline bool BoxNear(const CBox3d& a, const CBox3d& b, double tol) {
  return a.min.Distance(b.min) <= tol && a.max.Distance(b.max) <= tol;
}

}  // namespace kora::test
