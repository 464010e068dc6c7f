/*
 * Joins two curves into one, or breaks one in two at a point. Breaking works on a clone, so the
 * curve passed in keeps its shape.
 */
#include "kora/core/RefPtr.h"
#include "kora/predicates/CurveMerger.h"
#include "kora/predicates/CurveParam.h"
#include "tova/Curve2dFunc.h"

using kora::CCurve2d;
using kora::CRefPtr;

CCurve2d* TovaCurve2dFunc::mergeCurve2d(const CCurve2d* a, const CCurve2d* b) {
  if (!a) return b ? b->Clone() : nullptr;
  if (!b) return a->Clone();
  const kora::CurveMerger merger({2, 0.999, kora::g_AngleEpsilon, false, false, true});
  // Stays null when no joined curve is delivered, which mergeNeighbours takes as a refusal.
  CCurve2d* merged = nullptr;
  merger.MergeCurves(a, b, &merged);
  return merged;
}

bool TovaCurve2dFunc::doBreak(const CCurve2d* c, const kora::CVec2d& p, CCurve2d** first, CCurve2d** second) {
  if (!c || !first || !second) return false;
  double t = 0;
  // The point must lie on the curve within tolerance; on failure the outputs are not written.
  if (!kora::getCurve2dT(c, p, t, kora::g_DistEpsilon)) return false;
  CRefPtr<CCurve2d> copy = c->Clone();
  if (!copy->CanSubdivide(t)) return false;
  *second = copy->Subdivide(t);
  *first = copy.release();
  return true;
}

bool tovaBreak(const CCurve2d* c, kora::CVec2d p, CCurve2d** first, CCurve2d** second) {
  if (!first || !second) return false;
  *first = *second = nullptr;
  if (!c) return false;
  CRefPtr<CCurve2d> copy = c->Clone();
  // Unlike doBreak, this takes the nearest parameter, so p may lie off the curve.
  CCurve2d* after = copy->Subdivide(copy->GetNearestT(p, kora::g_DistEpsilon));
  if (!after) return false;
  *first = after;
  *second = copy.release();
  return true;
}
