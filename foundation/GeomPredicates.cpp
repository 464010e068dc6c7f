/*
 * Answers small geometric questions about lines, planes, curves and points, keeping no state
 * between calls. Null handling differs: two nulls count as the same plane and the same curve, but
 * never as the same line. The line-plane intersections return false on failure and leave the
 * output untouched.
 */
#include "tova/GeomPredicates.h"

#include <cmath>

#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Plane.h"
#include "foundation/Compare.h"
#include "foundation/InvalidDistance.h"
#include "foundation/Numeric.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/SameCurve2d.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::CVec3d;
using kora::CVec3f;
using kora::g_AngleEpsilon;
using kora::g_DistEpsilon;
using tova::detail::isNearlyEqual;

bool inSameLine(const CLine2d* a, const CLine2d* b) {
  if (!a || !b) return false;
  if (a == b || kora::isSameCurve2d(a, b)) return true;
  const CVec2d& d = a->Dir();
  // Directions are compared as they point, so opposed ones fail here, unlike the plane normals
  // below.
  if (d.SqDistance(b->Dir()) > g_DistEpsilon * g_DistEpsilon) return false;
  const CVec2d p = a->Pos() - b->Pos();
  // With a unit direction this cross product is the perpendicular offset between the two lines.
  return isNearlyEqual(d.y * p.x - d.x * p.y, 0, g_DistEpsilon);
}

bool inSamePlane(const kora::CPlane* a, const kora::CPlane* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const CVec3d& na = a->GetNormal();
  const CVec3d& nb = b->GetNormal();
  if (!tova::detail::isSamePoint(na, nb, g_DistEpsilon) && !tova::detail::isSamePoint(na, -nb, g_DistEpsilon))
    return false;
  return isNearlyEqual(na.Dot(a->Pos() - b->Pos()), 0, g_DistEpsilon);
}

TovaCurve2dType getCurve2dType(const CCurve2d* curve) {
  if (!curve || dynamic_cast<const CLine2d*>(curve)) return Curve2dLine;
  if (const auto* arc = dynamic_cast<const CArc2d*>(curve)) {
    // Dividing the range by the radius gives the sweep: 0 to 8 on radius 2 is 4 radians, more than
    // π, so major. A sweep of exactly π is not.
    const bool major = std::fabs(arc->Range().hi - arc->Range().lo) / arc->Radius() > tova::detail::kPi;
    if (arc->ClockSign() == 1) return major ? Curve2dMajorArcCCW : Curve2dArcCCW;
    if (arc->ClockSign() == -1) return major ? Curve2dMajorArcCW : Curve2dArcCW;
    return Curve2dLine;
  }
  if (dynamic_cast<const kora::CEllipse2d*>(curve)) return Curve2dEllipse;
  return Curve2dOther;
}

double getRadius(const CCurve2d* curve) {
  const auto* arc = dynamic_cast<const CArc2d*>(curve);
  return arc ? arc->Radius() : 0;
}

bool isSameCurve(const CCurve2d* a, const CCurve2d* b) {
  if (a == b) return true;
  return a && b && kora::isSameCurve2d(a, b);
}

double point2LineDistence(const CLine2d* line, const CVec2d& p) {
  if (!line) return tova::detail::kInvalidDistance;
  kora::CCurve2dMindist mindist(line, false);
  mindist.SetQueryPoint(p);
  return mindist.GetDistance();
}

bool intersectLineAndPlane(const CVec3d& p, const CVec3d& d, const CVec3d& q, const CVec3d& n, CVec3d& out) {
  const double h = d.Dot(n);
  // The cutoff applies to the raw dot product, so its effect depends on the lengths of d and n.
  if (h >= -g_AngleEpsilon && h <= g_AngleEpsilon) return false;
  out = p + d * ((q - p).Dot(n) / h);
  return true;
}

bool intersectLineAndPlane3f(const CVec3f& p, const CVec3f& d, const CVec3f& q, const CVec3f& n, CVec3f& out) {
  // Only an exact zero is refused here, so a nearly parallel line can give a very distant point.
  const float h = d.Dot(n);
  if (h == 0.0f) return false;
  out = p + d * ((q - p).Dot(n) / h);
  return true;
}

CVec2d mirror(const CVec2d& point, const CVec2d& centre) {
  return centre - (point - centre);
}
