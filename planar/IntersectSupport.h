#pragma once
// Small pieces shared by the intersection functions.
#include <cmath>

#include "kora/curves/Curve2d.h"
#include "kora/predicates/Curve2dMindist.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace tova::detail {

// The tolerance the kernel's intersector works with: it keeps its default
// for a negative or non-finite one, and so does every shortcut around it.
inline double intersectorTolerance(double tol) { return tol >= 0 && std::isfinite(tol) ? tol : kora::g_DistEpsilon; }

// Releases a kernel record list when it goes out of scope, on every path.
class RecordList {
 public:
  explicit RecordList(kora::CCurvCurvInt* list) : m_list(list) {}
  ~RecordList() { kora::CCurvCurvIntersector::ClearCurvCurvInt(m_list); }
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;

 private:
  kora::CCurvCurvInt* m_list;
};

// The point of the curve itself (ends included) nearest to p.
inline kora::CVec2d nearestPoint(const kora::CCurve2d* curve, const kora::CVec2d& p) {
  kora::CCurve2dMindist mindist(curve, true);
  mindist.SetQueryPoint(p);
  return mindist.GetPoint();
}

// p lies within tol of the curve itself.
inline bool liesOn(const kora::CVec2d& p, const kora::CCurve2d* curve, double tol) {
  kora::CCurve2dMindist mindist(curve, true);
  mindist.SetQueryPoint(p);
  return mindist.GetDistance() <= tol;
}

}  // namespace tova::detail
