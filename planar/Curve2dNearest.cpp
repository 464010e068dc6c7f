#include "foundation/InvalidDistance.h"
#include "kora/predicates/Curve2dMindist.h"
#include "tova/Curve2dFunc.h"

double TovaCurve2dFunc::getNearestT(const kora::CCurve2d* c, const kora::CVec2d& p, bool bounded) {
  if (!c) return tova::detail::kInvalidDistance;
  kora::CCurve2dMindist mindist(c, bounded);
  mindist.SetQueryPoint(p);
  return mindist.GetParam();
}
