#pragma once
#include <cmath>
#include <vector>

#include "body/Body.h"
#include "body/BodyTriangles.h"
#include "core/RefPtr.h"

namespace kora::test {

inline constexpr double kPi = 3.14159265358979323846;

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

inline bool BoxNear(const CBox3d& a, const CBox3d& b, double tol) {
  return a.min.Distance(b.min) <= tol && a.max.Distance(b.max) <= tol;
}

}  // namespace kora::test
