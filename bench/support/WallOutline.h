#pragma once
// The curved wall the body and display benchmarks build.
#include <cmath>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "kora/values/Vec2.h"

namespace bench {

// A curved wall's plan outline of 1000 straight edges: 500 points along the
// outer face (radius 10000) and 500 back along the inner one (thickness 240),
// about centre, starting at angle.
inline std::vector<kora::CVec2d> WallOutline(const kora::CVec2d& centre, double angle) {
  std::vector<kora::CVec2d> points;
  const int n = 500;
  for (int i = 0; i < n; ++i) {
    const double a = angle + kora::kPi / 2 * i / (n - 1);
    points.emplace_back(centre + kora::CVec2d(std::cos(a), std::sin(a)) * 10000);
  }
  for (int i = n - 1; i >= 0; --i) {
    const double a = angle + kora::kPi / 2 * i / (n - 1);
    points.emplace_back(centre + kora::CVec2d(std::cos(a), std::sin(a)) * 9760);
  }
  return points;
}

inline kora::CRefPtr<kora::CPolygon> WallPolygon(const std::vector<kora::CVec2d>& points) {
  kora::CRefPtr<kora::CPolygon> polygon = new kora::CPolygon();
  kora::CLoop* loop = polygon->NewLoop();
  for (size_t i = 0; i < points.size(); ++i)
    loop->AddCurve(new kora::CLine2d(points[i], points[(i + 1) % points.size()]));
  return polygon;
}

}  // namespace bench
