#pragma once
// Shared pieces of the opening, door and glass bodies.
#include "kora/body/Body.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"

namespace tova::detail {

// The fixed sizes of door and window frames, in millimetres.
constexpr double kFrameBand = 70;
constexpr double kShortestFrame = 140;
constexpr double kFreeDepth = 5000;

// The wall axis's unit tangent at the point nearest point; x without axis.
kora::CVec2d wallTangent(const kora::CCurve2d* axis, const kora::CVec2d& point);
// The line across the wall at point along which an opening body is
// extruded (a thickness of 0 counts as 2); through runs it 2·depth to each
// side of the wall face (without axis, half the depth past the half
// thickness). New, or null when the wall's offset collapses.
kora::CLine2d* lineAcrossWall(double thickness, double q, const kora::CVec2d& point, double c, double d,
                              const kora::CCurve2d* axis, bool through, double depth);
// A copy of the curve less length at each end; null when nothing is left.
kora::CCurve2d* shortenedBy(const kora::CCurve2d& curve, double length);

}  // namespace tova::detail
