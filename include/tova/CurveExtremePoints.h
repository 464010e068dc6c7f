#pragma once
// The points of curves, polygons and polylines nearest to and farthest from
// a point or a line. Each reads its arguments, appends to or writes the
// caller's outputs, and does nothing for a null argument.
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// Appends c's start point, then the feet of the perpendiculars from p on
// c's carrier (nearest first); with onCurveOnly only the feet that lie on c
// itself (within g_DistEpsilon).
TOVA_API void point2CurveSpecPt(const kora::CCurve2d* c, const kora::CVec2d& p, std::vector<kora::CVec2d>& out,
                                bool onCurveOnly);
// The point of the polygon's area and boundary farthest from p and the one
// nearest to it (p itself when p is inside). Each output is written only
// when a candidate improves on 0 (farthest) or on the largest double
// (nearest), so a point that matches nothing keeps its value.
TOVA_API void point2PolyMaxMinPt(const kora::CPolygon* poly, const kora::CVec2d& p, kora::CVec2d& farthest,
                                 kora::CVec2d& nearest);
// The same over the loops taken as polylines: no inside test, and the feet
// on the curves' carriers count too.
TOVA_API void point2PolylineMaxMinPt(const kora::CPolygon* poly, const kora::CVec2d& p, kora::CVec2d& farthest,
                                     kora::CVec2d& nearest);
// Appends c's start point, its crossings with the line, and, when the
// kernel answers for both senses of the line's direction, the points of c
// whose tangent is parallel to the line.
TOVA_API void line2CurveSpecPt(const kora::CCurve2d* c, const kora::CLine2d* line, std::vector<kora::CVec2d>& out);
// The points of the polygon farthest from and nearest to the line's
// carrier; a line crossing the polygon (prolonged over it) has its first
// crossing as the nearest point.
TOVA_API void line2PolyMaxMinPt(const kora::CPolygon* poly, const kora::CLine2d* line, kora::CVec2d& farthest,
                                kora::CVec2d& nearest);
