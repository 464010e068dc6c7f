#pragma once
// Small free predicates and measures on kernel curves, planes and points.
#include "kora/curves/Arc2d.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"
#include "tova/Enums.h"
#include "tova/Export.h"

namespace kora {
class CPlane;
}

// Same carrier line and same direction: b's base point within g_DistEpsilon
// of a's line and unit directions within g_DistEpsilon of each other, so a
// reversed copy is not the same line. Null gives false.
TOVA_API bool inSameLine(const kora::CLine2d* a, const kora::CLine2d* b);

// Same plane in either orientation: normals within g_DistEpsilon of each
// other or of each other's opposite, and b's origin within g_DistEpsilon of
// a's plane (measured along a's normal). One null gives false; two nulls
// count as one object.
TOVA_API bool inSamePlane(const kora::CPlane* a, const kora::CPlane* b);

// Kind and sense of a curve. An arc of exactly half a turn is a minor arc,
// a full circle a major one.
TOVA_API TovaCurve2dType getCurve2dType(const kora::CCurve2d* curve);

// The radius of an arc; 0 for any other kind and for null.
TOVA_API double getRadius(const kora::CCurve2d* curve);

// a and b are one object, or one curve within g_DistEpsilon
// (kora::isSameCurve2d). Two nulls count as one object.
TOVA_API bool isSameCurve(const kora::CCurve2d* a, const kora::CCurve2d* b);

// Distance from p to the infinite carrier of the line; NaN for null.
TOVA_API double point2LineDistence(const kora::CLine2d* line, const kora::CVec2d& p);

// Where the line p + s·d meets the plane through q with normal n. False, and
// out untouched, when |d · n| ≤ g_AngleEpsilon (d and n are not normalised,
// so the bound is on the raw product).
TOVA_API bool intersectLineAndPlane(const kora::CVec3d& p, const kora::CVec3d& d, const kora::CVec3d& q,
                                    const kora::CVec3d& n, kora::CVec3d& out);
// The same in float; only an exactly zero d · n is refused, so a nearly
// parallel line gives a far point.
TOVA_API bool intersectLineAndPlane3f(const kora::CVec3f& p, const kora::CVec3f& d, const kora::CVec3f& q,
                                      const kora::CVec3f& n, kora::CVec3f& out);

// The point reflection of point through centre, centre − (point − centre).
TOVA_API kora::CVec2d mirror(const kora::CVec2d& point, const kora::CVec2d& centre);
