#include "kora/predicates/CurveParam.h"

#include <cmath>

#include "kora/predicates/NearestPoint.h"

namespace kora {

bool getCurve2dT(const CCurve2d* c, const CVec2d& p, double& t, double tolerance) {
  if (!c || !c->IsValid() || !p.IsFinite() || !std::isfinite(tolerance) || tolerance < 0) return false;
  double u = 0;
  const CVec2d q = NearestPointInRange(*c, p, u);
  if (!(q.Distance(p) <= tolerance)) return false;
  // Both ends of a closed curve are the seam; report it as the start.
  if (c->IsClosed() && c->StartPoint().Distance(p) <= tolerance) u = c->StartT();
  t = u;
  return true;
}

}  // namespace kora
