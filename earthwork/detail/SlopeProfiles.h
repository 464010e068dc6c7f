#pragma once
// Section-plane polygons and sweep paths the slope bodies share.
#include <initializer_list>

#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Plane.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"

namespace tova::detail {

// One counter-clockwise loop of lines through the points, repeated points
// dropped; null when fewer than three remain, a point is not finite or the
// area is below the tolerance. New, no reference held.
kora::CPolygon* newPointPolygon(std::initializer_list<kora::CVec2d> points);

// Which part of a coedge's curve a sweep path follows.
enum class PathPart { kWhole, kFirstHalf, kSecondHalf };

// The curve, or the half of it before or after its middle parameter,
// prolonged past the ends that the part keeps of the curve's own (lines by
// kSlopeReach; an arc round to the point opposite its middle). New, no
// reference held; null for a curve too short to halve.
kora::CCurve2d* newSweepCurve(const kora::CCurve2d& curve, PathPart part);

// The clone of the curve cut to the half next to its start (atStart) or end;
// the whole clone when whole is set. New, no reference held.
kora::CCurve2d* newCurveHalf(const kora::CCurve2d& curve, bool atStart, bool whole);

// The part of the body over the plane (above: on the side up points to)
// or under it, whichever way the plane's normal points. New, or null.
kora::CBody* newBodyBeside(const kora::GBodyBuilder& builder, const kora::CBody* body, const kora::CPlane& plane,
                           const kora::CVec3d& up, bool above);

// Whether the angle stands for a vertical face.
bool isVertical(double angle);

}  // namespace tova::detail
