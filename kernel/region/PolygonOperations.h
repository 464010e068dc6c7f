#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Clean-up and structure of planar regions (joining curves that continue
// one another is CPolygon::MergeCoedges). Null polygons and loops are left
// alone (and give empty or false results).

// Makes every loop meet itself exactly within the tolerance: curves not
// longer than the tolerance are dropped (a loop keeps at least one), and at
// each joint the next curve's start is moved onto the previous curve's end
// (a line moves its end point; an arc keeps its centre and radius and moves
// the line next to it instead, or, between two arcs, the gap stays).
// Returns the largest gap found at a joint, before closing.
KORA_API double CalLoopDistEpsilon(CPolygon* polygon, double tolerance = g_DistEpsilon);

// Groups the loops into connected regions: each group lists an outer loop
// (counter-clockwise) and then the holes (clockwise loops) lying inside it,
// each hole in the smallest outer loop holding it. Groups follow the order of
// their outer loops; a hole inside no outer loop forms a group of its own.
KORA_API void CreateConnectedPolygons(const CPolygon* polygon, std::vector<std::vector<int>>& groups,
                                      double tolerance = g_DistEpsilon);
// The same groups as new polygons of cloned loops (no reference held).
KORA_API void CreateConnectedPolygons(const CPolygon* polygon, std::vector<CPolygon*>& polygons,
                                      double tolerance = g_DistEpsilon);

// Splits a loop that touches or crosses itself into simple loops at those
// points, each running as the loop ran (a figure eight gives one
// counter-clockwise and one clockwise loop). Appends new loops (no
// reference held) and returns how many: 1 for a simple loop (a copy), 0 for
// a loop with nothing left (null, empty, or of zero area).
KORA_API int SplitIrregularLoop(const CLoop* loop, std::vector<CLoop*>& loops, double tolerance = g_DistEpsilon);

// Whether every loop runs as its place in the region asks: loops nested an
// even number of times (outer loops) counter-clockwise, the others (holes)
// clockwise. False for a null or empty polygon, or a loop of zero area.
KORA_API bool IsLoopDirCorrect(const CPolygon* polygon, double tolerance = g_DistEpsilon);

}  // namespace kora
