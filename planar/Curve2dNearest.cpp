/*
 * Finds the point or parameter of a curve nearest to a given point, and tangents there or at a
 * given length. Tangents are first derivatives, not scaled to unit length.
 */
#include "foundation/InvalidDistance.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/PointOnCurve.h"
#include "tova/Curve2dFunc.h"

using kora::CVec2d;

double TovaCurve2dFunc::getNearestT(const kora::CCurve2d* c, const CVec2d& p, bool bounded) {
  // A null curve yields this marker in place of a parameter.
  if (!c) return tova::detail::kInvalidDistance;
  kora::CCurve2dMindist mindist(c, bounded);
  mindist.SetQueryPoint(p);
  return mindist.GetParam();
}

CVec2d TovaCurve2dFunc::closestPointTo(const kora::CCurve2d* c, const CVec2d& p, bool bounded) {
  kora::CCurve2dMindist mindist(c, bounded);
  mindist.SetQueryPoint(p);
  return mindist.GetPoint();
}

CVec2d TovaCurve2dFunc::curveTangentAtPoint(const kora::CCurve2d* c, const CVec2d& p) {
  if (!c) return {0, 0};
  return c->GetFirstDer(getNearestT(c, p, false));
}

CVec2d TovaCurve2dFunc::curveTangentAtLength(const kora::CCurve2d* c, const double& len) {
  if (!c) return {0, 0};
  double t = 0;
  // Length is measured from the curve's start; failure returns a zero vector.
  if (kora::CPointOnCurve(c).PointAtLength(c->StartT(), len, t, 0.0001) != kora::CPointOnCurve::kOk) return {0, 0};
  return c->GetFirstDer(t);
}
