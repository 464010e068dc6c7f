#pragma once
#include <gtest/gtest.h>

#include "kora/body/Body.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Coord3.h"
#include "tova/ShapeBuilders.h"

namespace solids_test {

using kora::CBody;
using kora::CCoord3d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::CVec3d;

inline CRefPtr<CPolygon> Rect(double w, double h, CVec2d centre = {0, 0}) { return createRectangle(w, h, centre); }
inline CRefPtr<CPolygon> Circle(double r, CVec2d centre = {0, 0}) { return createCircle(r, centre); }

// The frame at the origin whose z axis is the unit vector (0, sin a, cos a).
inline CCoord3d TiltedAboutX(double a) {
  CCoord3d f;
  f.Y = CVec3d(0, std::cos(a), -std::sin(a));
  f.Z = CVec3d(0, std::sin(a), std::cos(a));
  return f;
}

// A body the caller must check: present and passing the library's checks.
inline ::testing::AssertionResult ValidBody(const CBody* body) {
  if (!body) return ::testing::AssertionFailure() << "null body";
  if (!body->IsValid(CBody::kFullCheck)) return ::testing::AssertionFailure() << "invalid body";
  return ::testing::AssertionSuccess();
}

}  // namespace solids_test
