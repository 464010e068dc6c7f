#include <algorithm>
#include <cmath>

#include "foundation/InvalidDistance.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/CurveFeet.h"
#include "kora/predicates/CurveTangents.h"
#include "tova/PositionFunc2d.h"
#include "tova/Tolerance.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CCurve2dMindist;
using kora::CLine2d;
using kora::CPolygon;
using kora::CVec2d;
using kora::g_DistEpsilon;
using tova::detail::kInvalidDistance;

namespace {

bool isNaN(const CVec2d& p) { return std::isnan(p.x) || std::isnan(p.y); }

CCurve2dMindist nearestOn(const CCurve2d* c, bool bounded, const CVec2d& p) {
  CCurve2dMindist mindist(c, bounded);
  mindist.SetQueryPoint(p);
  return mindist;
}

}  // namespace

CVec2d TovaPositionFunc2d::closestPointTo(const CVec2d& p, const CCurve2d* c, bool bounded) {
  return nearestOn(c, bounded, p).GetPoint();
}

CVec2d TovaPositionFunc2d::closestPointTo(const CVec2d& p, const CVec2d& s, const CVec2d& e, bool bounded) {
  const CLine2d line(s, e);
  return closestPointTo(p, &line, bounded);
}

CVec2d TovaPositionFunc2d::closestPointTo(const CVec2d& p, const CPolygon* poly) {
  CVec2d result(0, 0);
  if (!poly) return result;
  double best = 1e100;
  for (int i = 0; i < poly->LoopCount(); ++i) {
    const kora::CLoop* loop = poly->GetLoop(i);
    for (int j = 0; j < loop->CoedgeCount(); ++j) {
      const CCurve2d* curve = loop->GetCurve(j);
      if (!curve) continue;
      const CVec2d q = closestPointTo(p, curve, true);
      const double d = p.Distance(q);
      if (d < best) {
        best = d;
        result = q;
      }
    }
  }
  return result;
}

bool TovaPositionFunc2d::closestPointTo(CVec2d& out, const CVec2d& p, const kora::CBox2d& box) {
  // No point of an empty box to clamp to, and nothing to clamp for NaN.
  if (!box.IsValid() || isNaN(p)) return false;
  const CVec2d centre = box.Center();
  const double dx = std::max(0.0, std::fabs(p.x - centre.x) - box.Width() / 2);
  const double dy = std::max(0.0, std::fabs(p.y - centre.y) - box.Height() / 2);
  if (isEqual(std::hypot(dx, dy), 0, g_DistEpsilon)) return false;
  out.x = box.min.x > p.x ? box.min.x : (p.x > box.max.x ? box.max.x : p.x);
  out.y = box.min.y > p.y ? box.min.y : (p.y > box.max.y ? box.max.y : p.y);
  return true;
}

double TovaPositionFunc2d::distanceToCurve(const CVec2d& p, const CCurve2d* c, bool bounded) {
  if (!c) return kInvalidDistance;
  return nearestOn(c, bounded, p).GetDistance();
}

double TovaPositionFunc2d::distanceToLine(const CVec2d& p, const CVec2d& s, const CVec2d& e, bool bounded) {
  const CLine2d line(s, e);
  return distanceToCurve(p, &line, bounded);
}

double TovaPositionFunc2d::distanceToPoint(const CVec2d& p, const CVec2d& q, double angle) {
  return std::fabs((p.x - q.x) * std::cos(angle) + (p.y - q.y) * std::sin(angle));
}

double TovaPositionFunc2d::signedDistanceToCurve(const CVec2d& p, const CCurve2d* c, bool bounded) {
  if (!c) return kInvalidDistance;
  const CCurve2dMindist mindist = nearestOn(c, bounded, p);
  CVec2d foot, tangent;
  mindist.GetPointOnCurve(foot, tangent);
  const double cross = tangent.x * (p.y - foot.y) - tangent.y * (p.x - foot.x);
  return cross > g_DistEpsilon ? -mindist.GetDistance() : mindist.GetDistance();
}

// A NaN point is no distance from anything (without the check it would come
// out as +∞ from minDistance and 0 from maxDistance).
double TovaPositionFunc2d::minDistance(const CVec2d& p, const CPolygon* poly) {
  if (!poly || poly->IsEmpty() || isNaN(p)) return kInvalidDistance;
  double result = HUGE_VAL;
  for (int i = 0; i < poly->LoopCount(); ++i) {
    const kora::CLoop* loop = poly->GetLoop(i);
    for (int j = 0; j < loop->CoedgeCount(); ++j) {
      // A null curve's NaN never wins.
      const double d = distanceToCurve(p, loop->GetCurve(j), true);
      if (d < g_DistEpsilon) return d;
      if (d < result) result = d;
    }
  }
  return result;
}

namespace {

// The point of an arc farthest from p, when it lies within the arc (its end
// points aside); false when p is at the centre, where every point is as far.
bool farPointOnArc(const CArc2d& arc, const CVec2d& p, CVec2d& far) {
  const CVec2d v = arc.Center() - p;
  const double length = v.Length();
  if (length < g_DistEpsilon) return false;
  far = arc.Center() + v * (arc.Radius() / length);
  return arc.Range().Contains(arc.GetNearestT(far, g_DistEpsilon), g_DistEpsilon);
}

// The farthest from p of the feet of its perpendiculars that lie on c: an
// ellipse or a spline may be farthest from p inside its range, not at an end.
double farthestFoot(const CCurve2d& c, const CVec2d& p) {
  std::vector<CVec2d> feet;
  kora::getCurve2dPerpendiPtThruPt(&c, p, feet, g_DistEpsilon);
  double result = 0;
  for (const CVec2d& foot : feet)
    if (c.Range().Contains(c.GetNearestT(foot, g_DistEpsilon), g_DistEpsilon))
      result = std::max(result, p.Distance(foot));
  return result;
}

}  // namespace

double TovaPositionFunc2d::maxDistance(const CVec2d& p, const CPolygon* poly) {
  if (!poly || poly->IsEmpty() || isNaN(p)) return kInvalidDistance;
  const kora::CLoop* loop = poly->GetLoop(0);
  double result = 0;
  const CCurve2d* last = nullptr;
  for (int j = 0; j < loop->CoedgeCount(); ++j) {
    const CCurve2d* curve = loop->GetCurve(j);
    if (!curve) continue;
    last = curve;
    result = std::max(result, p.Distance(curve->StartPoint()));
    CVec2d far;
    if (curve->Type() == CCurve2d::kArc) {
      if (farPointOnArc(static_cast<const CArc2d&>(*curve), p, far)) result = std::max(result, p.Distance(far));
    } else if (curve->Type() != CCurve2d::kLine) {
      result = std::max(result, farthestFoot(*curve, p));
    }
  }
  if (last && !loop->IsClosed()) result = std::max(result, p.Distance(last->EndPoint()));
  return result;
}

bool TovaPositionFunc2d::tangentPoint(const CCurve2d* c, const CVec2d& p, std::vector<CVec2d>& out) {
  if (!c) return false;
  return kora::getCurve2dTanPtThruPt(c, p, out, g_DistEpsilon);
}
