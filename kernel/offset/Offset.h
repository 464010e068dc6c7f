#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"

namespace kora {

// How neighbouring offset curves are joined. Only kOffsetConnectExtend is defined:
// both are prolonged (or trimmed) to their intersection nearest the old
// vertex. A corner so sharp that the intersection lies farther than ten
// times the distance from the old vertex is cut square at the distance
// instead, and neighbours that do not meet are joined by a line.
enum OffsetConnectOption { kOffsetConnectExtend = 0 };

// Offsets move every curve by its distance to its left: a positive distance
// moves a counter-clockwise loop inward and a clockwise loop (a hole)
// outward, into the region. A line shifts along its normal; an arc keeps its
// centre and changes its radius; ellipses and splines become splines within
// the tolerance. A curve that the offset reverses or collapses vanishes and
// its neighbours are joined. A curve of no length (a stop line, normally
// across the chain) takes part like any other: next to a neighbour offset by
// d it becomes the square end of length d.
//
// Loops are cleaned of the self-intersections the offset makes by the
// arrangement engine (the region where the raw offset winds the loop's way),
// so one loop may become several, or none. Open chains are joined but not
// cleaned.
//
// Every function returns a new map (the caller deletes it) and writes a new
// result (no reference held; the caller frees it) to `result`, which it sets
// to null first. An offset that leaves nothing gives a map, in which every
// input coedge vanished, and a null result. Null input, a distance that is
// not finite, a curve that is missing or not finite, and a connect option
// other than kOffsetConnectExtend give a null map. The tolerance (values
// below g_DistEpsilon count as g_DistEpsilon) is the distance within which
// offset ends meet and below which a joined curve counts as reversed.
//
// Distances per coedge come as a vector, which must hold one distance per
// coedge (any other count gives a null map), or as a bare pointer, from which
// exactly one distance per coedge is read: the caller makes sure that many
// are there.

// All loops of a polygon, one distance, or one per coedge in flat order (loop
// by loop). The map's input loops are the polygon's loops.
KORA_API COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, double distance,
                                         int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
KORA_API COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result,
                                         const std::vector<double>& distances,
                                         int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
KORA_API COffsetCoedgeMap* PolygonOffset(const CPolygon* polygon, CPolygon*& result, const double* distances,
                                         int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
// One loop of a polygon, on its own; the map's input loop is loopIndex.
KORA_API COffsetCoedgeMap* PolygonOffsetLoop(const CPolygon* polygon, int loopIndex, CPolygon*& result, double distance,
                                             int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
// A chain offset as an open chain (a closed chain is joined round, not
// cleaned); the map's input and result loop is 0.
KORA_API COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result, double distance,
                                            int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
KORA_API COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result,
                                            const std::vector<double>& distances,
                                            int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
KORA_API COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CCoedgeList*& result, const double* distances,
                                            int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
// A chain taken as a loop (its last end joined to its first start) and
// offset into a region whose loops run the input's way: a clockwise loop
// gives clockwise outer loops.
KORA_API COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, double distance,
                                            int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
KORA_API COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result,
                                            const std::vector<double>& distances,
                                            int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);
KORA_API COffsetCoedgeMap* CoedgeListOffset(const CCoedgeList* chain, CPolygon*& result, const double* distances,
                                            int connectOption = kOffsetConnectExtend, double tolerance = 0.0001);

// One curve moved by distance to its left, as a new curve (no reference
// held), or null: for a null or invalid curve, a distance that is not finite,
// and an offset that collapses the curve (an arc's radius down to nothing, an
// ellipse or spline bending tighter than the distance, which would cusp).
KORA_API CCurve2d* Curve2dOffsetWithoutSelfIntersect(const CCurve2d* curve, double distance);

}  // namespace kora
