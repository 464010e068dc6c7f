#pragma once
// Cleaning plan polygons of editing debris, merging and splitting them, and
// two measures for placing labels: a point inside a polygon and its span
// along a line.
#include <map>
#include <utility>
#include <vector>

#include "kora/region/PolySplit.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// In place: drops loops of area below 1, joins neighbouring curves that
// TovaCurve2dFunc::mergeCurve2d merges (round the loop's start too), then
// closes the loops' joints (kora::CalLoopDistEpsilon). Null is left alone.
TOVA_API void adjustPolygon(kora::CPolygon* polygon);
// In place: the kernel's CPolygon::MergeCoedges.
TOVA_API void normalizePolygon(kora::CPolygon* polygon);
// The union of a and b at g_dMergePolygonDistEpsilon, cleaned by
// adjustPolygon, as a new polygon; a copy of the other when one is null.
// Null when the union is empty or falls apart into several outlines. The
// inputs are not changed.
TOVA_API kora::CPolygon* mergePolyon(const kora::CPolygon* a, const kora::CPolygon* b);
// Splits polygon by the cutter (kora::CPolySplit at 0.01, open ends
// prolonged as extend says) and appends the pieces, each one connected
// region. Then every polygon in pieces, those the caller put there before
// included, is cleaned by adjustPolygon when adjust is set, and has its
// self-touching loops divided (counter-clockwise parts first). False, pieces
// unchanged, for null arguments and a cutter that divides nothing.
TOVA_API bool splitPolygon(const kora::CPolygon* polygon, const kora::CCoedgeList* cutter,
                           std::vector<kora::CPolygon*>& pieces, bool adjust, kora::EnExtendType extend);
// In place: removes the line spikes of every loop (a line followed by one
// running straight back): both lines when the second ends where the first
// began, else the first, the second then starting where the first did.
// indexMap gets (loop, former coedge index) → new index, −1 for a removed
// coedge, for every coedge of the loops it edits and of those it leaves.
TOVA_API void simpleRemoveOverlapLineCoedge(kora::CPolygon* polygon, std::map<std::pair<int, int>, int>& indexMap);
// The barycentre when it lies inside or on the polygon, otherwise the middle
// of the inside piece of the line through it along direction that lies
// nearest to it (the barycentre when there is none); (0, 0) for null.
TOVA_API kora::CVec2d getPolygonCenter(const kora::CPolygon* polygon, const kora::CVec2d& direction);
// The distance between the two extreme crossings of the polygon's boundary
// with the line through point along direction; point becomes their middle.
// 0 with fewer than two crossings (point then becomes (0, 0)) and for null.
TOVA_API double getInnerLength(const kora::CPolygon* polygon, kora::CVec2d& point, const kora::CVec2d& direction);
