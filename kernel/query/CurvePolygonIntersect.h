#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/curves/Curve2d.h"
#include "kora/values/Box2.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec2.h"

namespace kora {

class CPolygon;

// A point where a curve meets a polygon's boundary.
struct KORA_API CurvePolygonInt {
  CVec2d point;
  // Parameter of point on the curve.
  double t = 0;
  // The boundary curve met first along the polygon's loops: loop index,
  // coedge index within the loop, and the parameter on that coedge's curve.
  int loop = -1;
  int coedge = -1;
  double edgeT = 0;
  // The point is an end of a piece along which the curve runs on the boundary.
  bool overlap = false;
};

// The points where curve meets the boundary of polygon (every loop; coedges
// without a curve are skipped), within tolerance: crossings, touchings and
// the ends of pieces the curve shares with the boundary. records is cleared,
// then filled sorted by t (ascending); points within the tolerance of each
// other along the curve (a vertex where two edges meet, the seam of a closed
// edge) are one record, the first edge in loop order naming it. Returns the
// number of records; 0 for a null or invalid curve, a null or empty polygon.
// Edges whose boxes miss the curve's box are skipped without intersecting.
KORA_API int IntersectCurvePolygon(const CCurve2d* curve, const CPolygon* polygon, std::vector<CurvePolygonInt>& records,
                                   double tolerance = g_DistEpsilon);

// The same query for many curves against one polygon: the edges' boxes are
// indexed once (a static box hierarchy), so each query visits only the edges
// near the curve. The polygon is read at construction; edit it and the index
// is stale: build a new one.
class KORA_API CCurvePolygonIntersector {
 public:
  explicit CCurvePolygonIntersector(const CPolygon* polygon, double tolerance = g_DistEpsilon);
  ~CCurvePolygonIntersector();
  CCurvePolygonIntersector(const CCurvePolygonIntersector&) = delete;
  CCurvePolygonIntersector& operator=(const CCurvePolygonIntersector&) = delete;

  // As IntersectCurvePolygon with the polygon and tolerance given at construction.
  int Intersect(const CCurve2d* curve, std::vector<CurvePolygonInt>& records);

 private:
  struct Edge;
  struct Node;
  void Build(int node, int begin, int end);

  double m_tolerance;
  std::vector<Edge> m_edges;
  std::vector<Node> m_nodes;
  std::vector<int> m_stack;
};

}  // namespace kora
