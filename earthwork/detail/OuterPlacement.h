#pragma once
// What the outer and the placed slope sections share: the frame their
// slopes are built in and the outline coedge that faces their twin.
#include "kora/topology/Coedge.h"
#include "kora/values/Coord3.h"
#include "tova/EdgeSlopeBuilder.h"

namespace tova::detail {

// The shape frame, moved by the outline plane's offset when the slope lies
// on the other side of the plane from the one the offset points to.
kora::CCoord3d outerPlacementFrame(const TovaEdgeSlopeBuilder& builder, bool isTop);

// The outline coedge that runs exactly against twin: own when the twin is
// its reverse, else the coedge of an outline copy split to the twin's
// extent (null when none overlaps it).
kora::CCoedge* outlineCoedgeFacing(TovaEdgeSlopeBuilder& builder, kora::CCoedge* own, kora::CCoedge* twin);

}  // namespace tova::detail
