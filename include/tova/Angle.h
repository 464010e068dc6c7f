#pragma once
// Angle helpers. Angles are radians.
#include "kora/curves/Arc2d.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"
#include "tova/Export.h"

// Whether angle lies in [low − tolerance, high − tolerance), low and high
// being a and b in ascending order (so high itself is outside). With flag
// false the answer is negated: the complementary range. No wrapping at 2π:
// pass the three angles in one common range.
TOVA_API bool IsAngleBetween(double a, double b, double angle, bool flag, double tolerance);

// The arc type of a signed sweep x measured in units of π: positive turns
// counter-clockwise (0 counts as positive), a magnitude above 1 is more than
// half a turn. NaN gives MajorArcCW.
TOVA_API kora::CArc2d::ArcType getArcType(double x);

// |a − b| (taken as a − b when that exceeds g_DistEpsilon, else b − a), or
// 2π minus it when flag is false.
TOVA_API double getSpanAngle(double a, double b, bool flag);

// The turn from u to w in [0, 2π): counter-clockwise, or clockwise when
// clockwise is true. A zero-length vector gives π/2.
TOVA_API double angleTo(const kora::CVec2d& u, const kora::CVec2d& w, bool clockwise);

// The undirected angle between u and w in [0, π]. Normalises both arguments
// in place; a vector shorter than the machine epsilon becomes (0, 0), which
// gives π/2.
TOVA_API double angleBetween(kora::CVec2d& u, kora::CVec2d& w);

// The undirected angle between u and w in [0, π]; within tolerance of
// parallel (on the cosine) it is exactly 0 or π. A tolerance of 0 compares
// the cosine relatively, to 1e-12. A zero-length vector gives π/2.
TOVA_API double angleBetween3d(const kora::CVec3d& u, const kora::CVec3d& w, double tolerance);
