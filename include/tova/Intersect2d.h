#pragma once
// Free intersection functions: points where curves meet curves and polygon
// boundaries, at the kernel's default distance tolerance. Each appends to
// out and does nothing when an argument is null; temporary curves are
// released before returning.
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// One point per meeting of a and b, in order along a: a crossing's point, or
// the first end of a common piece.
TOVA_API void curveCurveIntersect(const kora::CCurve2d* a, const kora::CCurve2d* b, std::vector<kora::CVec2d>& out);

// As curveCurveIntersect with the line prolonged at both ends over the boxes
// of both curves, so that the crossings of its carrier near the curve count.
TOVA_API void lineCurveIntersect(const kora::CLine2d* line, const kora::CCurve2d* c, std::vector<kora::CVec2d>& out);

// curveCurveIntersect of c with every edge of every loop, in loop and edge order.
TOVA_API void curvePolyIntersect(const kora::CCurve2d* c, const kora::CPolygon* poly, std::vector<kora::CVec2d>& out);

// As curvePolyIntersect with the line prolonged over the boxes of the line
// and the polygon.
TOVA_API void linePolyIntersect(const kora::CLine2d* line, const kora::CPolygon* poly, std::vector<kora::CVec2d>& out);

// The record list of a and b, each prolonged toward the other when its flag
// is set: an arc or ellipse to its whole carrier; a line toward the crossing
// of two carriers (a unit past it), or over the box holding it and an arc's
// circle or a whole ellipse (nearly parallel lines and other kinds stay). The list is handed to the caller, who releases it with
// kora::CCurvCurvIntersector::ClearCurvCurvInt; *list is null when nothing
// meets. Null curves or a null list pointer leave *list untouched.
TOVA_API void extIntersect(const kora::CCurve2d* a, const bool& extendA, const kora::CCurve2d* b, const bool& extendB,
                           kora::CCurvCurvInt** list);
