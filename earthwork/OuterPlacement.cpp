/*
 * Places outer slopes: one function gives the frame they are built in, the other the outline
 * coedge they run along. Both read the builder's shape parameters and leave them unchanged,
 * working on copies.
 */
#include "earthwork/detail/OuterPlacement.h"

#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/values/Tolerance.h"

namespace tova::detail {

using kora::g_DistEpsilon;

kora::CCoord3d outerPlacementFrame(const TovaEdgeSlopeBuilder& builder, bool isTop) {
  const TovaEdgeSlopeBuilder::ShapeParam* param = builder.shapeParam();
  kora::CCoord3d frame = param->coord;
  const double o = param->elevationOffset;
  // A frame whose Z has almost no z component stays put, as the division would blow up. With o =
  // 300, isTop set and Z.z = 0.6, the origin moves by 500 times refVec.
  if ((o < -g_DistEpsilon) != isTop && std::fabs(frame.Z.z) > g_DistEpsilon)
    frame.O = frame.O + builder.refVec() * (o / frame.Z.z);
  return frame;
}

kora::CCoedge* outlineCoedgeFacing(TovaEdgeSlopeBuilder& builder, kora::CCoedge* own, kora::CCoedge* twin) {
  if (!own || !twin || !own->GetCurve() || !twin->GetCurve()) return nullptr;
  const kora::CCurve2d* a = twin->GetCurve();
  const kora::CCurve2d* b = own->GetCurve();
  const double tol = g_DistEpsilon * g_DistEpsilon;
  // Squared distances need the squared tolerance. An exact reverse returns own at once and saves
  // the clone and split.
  if (a->EndPoint().SqDistance(b->StartPoint()) <= tol && a->StartPoint().SqDistance(b->EndPoint()) <= tol) return own;
  kora::CRefPtr<kora::CPolygon> copy = builder.shapeParam()->outline;
  return builder.getTwinCoedgeEx(copy, twin);
}

}  // namespace tova::detail
