#pragma once
// Bodies and polygons the display tests draw, and the buffer as an owned array.
#include <cmath>
#include <memory>
#include <vector>

#include "kernel/body/BodyFixtures.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Polygon.h"

namespace display_test {

using kora::CRefPtr;

struct Buffer {
  std::unique_ptr<char[]> data;
  int size = 0;
};

inline CRefPtr<kora::CBody> Box(double x0, double y0, double z0, double x1, double y1, double z1) {
  return CRefPtr<kora::CBody>(new kora::CCuboidBody(kora::CBox3d(x0, y0, z0, x1, y1, z1)));
}

// A vertical cylinder standing on the xy plane: one closed arc extruded.
inline CRefPtr<kora::CBody> Cylinder(double radius, double height) {
  const CRefPtr<kora::CPolygon> disc(kora::test::Circle({0, 0}, radius));
  return CRefPtr<kora::CBody>(new kora::CExtrudedBody(kora::CCoord3d(), height, disc.get(), true));
}

// count separate prisms of a regular sides-gon, one body.
inline CRefPtr<kora::CBody> PrismField(int sides, int count) {
  const CRefPtr<kora::CPolygon> plan(new kora::CPolygon);
  for (int q = 0; q < count; ++q) {
    const kora::CVec2d centre((q % 50) * 30.0, (q / 50) * 30.0);
    std::vector<kora::CVec2d> ring;
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * kora::test::kPi * i / sides;
      ring.push_back(centre + kora::CVec2d(10 * std::cos(a), 10 * std::sin(a)));
    }
    plan->AddLoop(new kora::CLoop(ring, true));
  }
  return CRefPtr<kora::CBody>(new kora::CExtrudedBody(kora::CCoord3d(), 10, plan.get(), true));
}

inline CRefPtr<kora::CPolygon> Plan(double x0, double y0, double x1, double y1) {
  return CRefPtr<kora::CPolygon>(kora::test::Rectangle(x0, y0, x1, y1));
}

inline kora::CBox3d boxOfPoints(const std::vector<kora::CVec3f>& points) {
  kora::CBox3d box;
  for (const kora::CVec3f& p : points) box.Extend(kora::CVec3d(p));
  return box;
}

// One closed loop through the points, whatever they make.
inline CRefPtr<kora::CPolygon> PolylinePlan(const std::vector<kora::CVec2d>& points) {
  const CRefPtr<kora::CPolygon> plan(new kora::CPolygon);
  kora::test::AddPolyline(*plan, points);
  return plan;
}

}  // namespace display_test
