#include "kora/predicates/NearestPoint.h"

#include <algorithm>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"

namespace kora {

CVec2d NearestPointInRange(const CCurve2d& c, const CVec2d& p, double& t) {
  const auto clamp = [&](double u) { return std::min(std::max(u, c.StartT()), c.EndT()); };
  if (const auto* line = dynamic_cast<const CLine2d*>(&c)) {
    t = clamp((p - line->Pos()).Dot(line->Dir()));
    return c.GetPoint(t);
  }
  // An arc answers the representative nearest its range, so clamping picks
  // the nearer end; other kinds may answer off the range, where an end can
  // be nearer than the clamped foot.
  t = clamp(c.GetNearestT(p));
  CVec2d q = c.GetPoint(t);
  if (dynamic_cast<const CArc2d*>(&c)) return q;
  for (double end : {c.StartT(), c.EndT()}) {
    const CVec2d e = c.GetPoint(end);
    if (e.SqDistance(p) < q.SqDistance(p)) {
      q = e;
      t = end;
    }
  }
  return q;
}

}  // namespace kora
