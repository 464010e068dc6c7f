#pragma once
#include "SceneField.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/topology/Polygon.h"

namespace tova_cli {

// Which plan curves a field may hold: lines and arcs everywhere, ellipses
// only where the library builds on them.
enum class ECurveKinds { kLinesAndArcs, kWithEllipses };

// A plan curve: {"line": [start, end]}, {"arc": [start, through, end]} or,
// where allowed, {"ellipse": {"centre", "radii", "rotation", "from", "to"}}.
kora::CRefPtr<kora::CCurve2d> ReadCurve(const CSceneField& field, ECurveKinds kinds);

// Whether a closed outline may be given clockwise (and is turned round) or
// must run counter-clockwise, because values are given curve by curve.
enum class EOutlineTurn { kEither, kCounterClockwise };

// One closed loop of curves, each starting where the one before it ends,
// that does not cross or touch itself: a region of one outer loop.
kora::CRefPtr<kora::CPolygon> ReadOutline(const CSceneField& field, ECurveKinds kinds, EOutlineTurn turn);

// An angle in degrees, finite, returned in radians.
double ReadDegrees(const CSceneField& field);

}  // namespace tova_cli
