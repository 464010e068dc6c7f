/*
 * Makes the two-dimensional slope profiles and the plane cut that fits a body to inclined ground.
 * The outer profile is the inner one moved, so both share the same input checks and shapes.
 * Refused input gives null, which callers have to test.
 */
#include <cmath>

#include "earthwork/detail/SlopeCurves.h"
#include "earthwork/detail/SlopeProfiles.h"
#include "kora/curves/Plane.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"

using kora::CBody;
using kora::CPolygon;
using kora::CVec2d;
using kora::CVec3d;
using kora::g_DistEpsilon;
using tova::detail::newPointPolygon;

namespace {

// The angle needs no separate finite test, because a NaN or an infinity fails its range
// comparisons.
bool isSlopeInput(double width, double height, double angle, double tilt) {
  return std::isfinite(width) && std::isfinite(height) && std::isfinite(tilt) && width >= 0 && height >= 0 &&
         angle > kora::g_AngleEpsilon && angle < kora::kHalfPi + kora::g_AngleEpsilon;
}

}  // namespace

// Top profiles rise from y = 0 to h and bottom ones fall to -h. For the bottom with w = 1, h = 2,
// a 45 degree angle and no tilt, e is 0, p is 1 and run is 2. Type 0 is then (0,0), (0,-2),
// (1,-2), (3,0), type 1 the triangle (1,0), (1,-2), (3,0), and type 2 the triangle (1,-2), (3,-2),
// (3,0) across the slope line.
CPolygon* TovaEdgeSlopeBuilder::createInnerSlopeSection(int type, bool isTop, double w, double h, double a,
                                                        double tilt, bool) {
  if (!isSlopeInput(w, h, a, tilt)) return nullptr;
  const double s = isTop ? -1 : 1;
  const double e = std::tan(tilt) * h * s;
  const double p = e + w;
  const double run = tova::detail::isVertical(a) ? 0 : h / std::tan(a);
  switch (type) {
    case 0:
      return isTop ? newPointPolygon({{e, h}, {0, 0}, {p + run, 0}, {p, h}})
                   : newPointPolygon({{0, 0}, {e, -h}, {p, -h}, {p + run, 0}});
    case 1:
      return isTop ? newPointPolygon({{p, h}, {w, 0}, {p + run, 0}})
                   : newPointPolygon({{w, 0}, {p, -h}, {p + run, 0}});
    case 2:
      // A vertical slope leaves no area beyond the slope line, so there is no type 2 profile.
      if (std::fabs(run) < g_DistEpsilon) return nullptr;
      return isTop ? newPointPolygon({{p, h}, {p + run, 0}, {p + run + e, h}})
                   : newPointPolygon({{p, -h}, {p + run + e, -h}, {p + run, 0}});
    default:
      return nullptr;
  }
}

CPolygon* TovaEdgeSlopeBuilder::createOuterSlopeSection(int type, bool isTop, double w, double h, double a,
                                                        double tilt, bool unused) {
  CPolygon* profile = createInnerSlopeSection(type, isTop, w, h, a, tilt, unused);
  const double s = isTop ? -1 : 1;
  // The move brings the point (e, -h), or (e, h) on top, to the origin, so the profile hangs on
  // the far end of its tilted side.
  if (profile) profile->Move(CVec2d(-h * std::tan(tilt) * s, s * h));
  return profile;
}

// The direction d should have length 1, as its length scales n.z but not the other argument. A
// frame turned 30 degrees about its X axis gives 30 degrees for d = (1, 0), and a level frame
// gives 0.
double TovaEdgeSlopeBuilder::getObliqueAngle(const CCoord3d& frame, const CVec2d& d) {
  const CVec3d v = frame.X * d.x + frame.Y * d.y;
  const CVec3d n = frame.Z.Cross(v);
  return std::atan2(n.z, frame.Z.z);
}

// The plane is laid through the curve's start point and start tangent alone, so a curved edge is
// also cut by one flat plane. The height is measured along world z, not along the frame's normal.
// An angle of 0 makes the plane parallel to the frame.
CBody* TovaEdgeSlopeBuilder::cutBodyByAngle(CBody* body, bool isTop, const CCoord3d& frame, CCurve2d* curve,
                                            double height, double angle) {
  if (!body || !curve || !std::isfinite(height) || !std::isfinite(angle)) return nullptr;
  const CVec3d p = frame.PointToWorld(CVec3d(curve->StartPoint().x, curve->StartPoint().y, 0));
  const CVec2d t2 = curve->StartVt();
  const CVec3d t = frame.VectorToWorld(CVec3d(t2.x, t2.y, 0));
  const CVec3d n = frame.Z.Cross(t);
  const CVec3d at = p + CVec3d(0, 0, isTop ? -height : height);
  const kora::CInterval<double> reach(-tova::detail::kSlopeReach, tova::detail::kSlopeReach);
  const kora::CPlane plane(at, t, frame.Z * std::sin(angle) - n * std::cos(angle), reach, reach);
  return tova::detail::newBodyBeside(m_bodyBuilder, body, plane, frame.Z, isTop);
}
