#pragma once
// Polygon offsets by an edge selection, and offsets of ellipses and splines.
#include <utility>
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/topology/Polygon.h"
#include "tova/Export.h"

// Offsets each loop of polygon on its own by distance, toward the inside of
// the loop whatever its sense (a clockwise loop is moved by −distance). An
// empty selection moves every coedge; otherwise only the (loop, coedge)
// pairs named move and the others keep their place (distance 0).
//
// Succeeds when every loop stays one loop of its sense and the loops
// together form a sound region: result is then a new polygon of the offset
// loops in input order. One map per loop offset is appended to maps, null
// entries included; the maps are the caller's, also after a failure. On
// failure result is null, except when a later loop fails: the loops done
// so far stay in result, which the caller releases. result is expected
// null on entry; a polygon passed in is appended to.
TOVA_API bool offsetPolygon(const kora::CPolygon* polygon, std::vector<std::pair<int, int>> selection, double distance,
                            kora::CPolygon*& result, std::vector<kora::COffsetCoedgeMap*>& maps);
// The same, the maps deleted before it returns.
TOVA_API bool offsetPolygon(const kora::CPolygon* polygon, std::vector<std::pair<int, int>> selection, double distance,
                            kora::CPolygon*& result);

// Whether curve is a spline or an ellipse (kernel type codes 3 and 4).
TOVA_API bool isNurbsEllipsLine(const kora::CCurve2d* curve);
// The curve moved by distance without self-intersection; null for a null
// curve or a collapsing offset.
TOVA_API kora::CCurve2d* offsetNurbsEllipsLine(const kora::CCurve2d* curve, double distance);
// How far the curve can be offset toward its centre of curvature: the radius
// of an arc, 1e10 for a line; for ellipses and splines the smallest radius of
// curvature among five samples spread evenly over the range, at most
// 2147483647; 0 for other kinds and a null curve.
TOVA_API double GetOffsetMaxRadius(const kora::CCurve2d* curve);
