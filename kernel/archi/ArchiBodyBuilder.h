#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/values/Coord3.h"
#include "kora/values/Vec2.h"

namespace kora {

class CBody;
class CCurve2d;
class CPlane;
class CPolygon;

// Bodies of building elements: walls, stair flights, columns whose section
// changes with height, earthwork slopes. Every result is a new body with no
// reference held (the caller frees it), or null: for null, invalid or
// non-finite input, sizes that leave no solid, degenerate frames, and
// results that fail the checks. No exception leaves a builder.
//
// Lengths are in the caller's unit, angles in radians. Plan curves and
// polygons are read in the xy plane of the frame or plane that places them;
// "height" is along that frame's z axis.
class KORA_API GArchiBodyBuilder {
 public:
  // check: refuse polygons that fail their standard checks and results that
  // fail the full validity analysis (CBody::IsValid); without it polygons
  // need only be closed and connected and results are checked structurally.
  explicit GArchiBodyBuilder(bool check = true);

  // The wall along a plan axis (in the world xy plane, the axis's own
  // direction from start to end). Across the axis the wall fills the band
  // between the axis offset to its left by leftWidth and by
  // leftWidth − thickness (a positive distance moves a curve to its left):
  // leftWidth = thickness/2 centres the wall on the axis, leftWidth =
  // thickness puts it wholly on the left, 0 wholly on the right. Its
  // bottom runs linearly in the axis parameter from startBottom to
  // endBottom, its top from startTop to endTop. leanAngle tilts the wall's
  // faces from the vertical: a point at height z lies moved to the left by
  // z·tan(leanAngle) (so a face on the axis at z = 0 leans through it; a
  // negative angle leans to the right). The ends are square to the axis;
  // round a closed axis (a full circle) the wall is a ring without ends,
  // whose start and end heights must then agree.
  //
  //        left  ┌──────────────┐  axis offset by leftWidth
  //   axis ───── │──────────────│ ─────▶
  //              └──────────────┘  axis offset by leftWidth − thickness
  //
  // A constant, upright wall is an extrusion of its plan band; otherwise the
  // faces are ruled between the band's edges. Null when the thickness is not
  // above g_DistEpsilon, a top does not lie above its bottom by more than
  // g_DistEpsilon, |leanAngle| reaches 89°, or an offset collapses the axis
  // (an arc's inner side past its centre).
  CBody* WallBody(const CCurve2d* axis, double leftWidth, double thickness, double leanAngle, double startBottom,
                  double startTop, double endBottom, double endTop) const;

  // A spiral stair flight about centre (in the world xy plane). The flight
  // starts on the ray from the centre along +x and turns by sweepAngle
  // (> 0) counter-clockwise, clockwise when set, while it climbs from
  // bottom to top (top above bottom). Across, it runs from the inner radius
  // to the inner radius plus width; the inner radius goes linearly with the
  // angle from startRadius to endRadius (both > 0: the flight turns round a
  // newel or a well).
  //
  // stepped: stepCount (≥ 1) equal steps, step k spanning the angles
  // [k, k + 1]·sweepAngle/stepCount with its tread at bottom + (k + 1)·rise,
  // rise = (top − bottom)/stepCount. Not stepped: a ramp whose top rises
  // evenly from bottom to top (stepCount unused).
  // withWaist: the flight is a slab under the steps, its underside thickness
  // (measured vertically) below the pitch line — the line through the
  // steps' inner corners (for a ramp, its top). Without a waist, or with a
  // thickness of zero or less, the flight is solid down to the bottom.
  // Nothing reaches below the bottom.
  CBody* SpiralFlight(const CVec2d& centre, double width, double thickness, double startRadius, double endRadius,
                      double sweepAngle, double bottom, double top, bool clockwise, int stepCount, bool withWaist,
                      bool stepped) const;

  // A straight flight over a trapezoid plan: four lines, counter-clockwise,
  // in the plane's frame (its xy plane, the base at height 0), whose first
  // and third lines are parallel. It climbs from the first line (the foot)
  // to the third (the head) in stepCount (≥ 1, whole part taken) steps of
  // rise height/stepCount (height > 0): step k is the strip between the
  // lines parallel to the foot at k and k + 1 goings, going =
  // (run − landing)/stepCount, run the distance between foot and head, and
  // its tread lies at (k + 1)·rise; the last tread runs on to the head as a
  // landing of depth landing (0: none). Reversed climbs from the head to the
  // foot. withWaist and thickness shape the underside as for SpiralFlight
  // (under a landing the slab is thickness deep).
  CBody* TrapezoidFlight(const CPolygon* plan, const CPlane& base, double stepCount, double thickness, double height,
                         double landing, bool withWaist, bool reversed) const;

  // Columns between a bottom section in the frame's xy plane and a top
  // section in the parallel plane at height (> 0) along the frame's z axis,
  // joined by ruled faces (a loft).
  //
  // Rectangle: four corner points each, either turning sense but both the
  // same, each quadrilateral simple. Corners are joined in order, the top's
  // taken round to the start nearest the bottom's (the least twist), so
  // sections drawn from different corners still make a straight column.
  // Equal squares give a prism, similar concentric ones a pyramid frustum.
  CBody* VariantRectangleColunm(const CCoord3d& frame, const CVec2d bottom[4], const CVec2d top[4],
                                double height) const;
  // Circles about the frame's origin: a conical frustum (a cone when one
  // radius is zero; radii ≥ 0, not both zero).
  CBody* VariantCircleColumn(const CCoord3d& frame, double bottomRadius, double topRadius, double height) const;
  // Ellipses about the frame's origin, their first radius along the
  // frame's x axis and the second along y (either may be the larger); the
  // section at each height is the ellipse of the linearly interpolated
  // radii. All radii above g_DistEpsilon.
  CBody* VariantEllipseColumn(const CCoord3d& frame, double bottomMajor, double bottomMinor, double topMajor,
                              double topMinor, double height) const;

  // The earthwork of a pit: the polygon (in the frame's xy plane) is its
  // floor, and each edge's slope rises from it to the height (> 0) at its
  // angle from the horizontal, in (0, π): the top outline is the polygon
  // with each coedge moved outward by height / tan(slope) (below π/2 the pit
  // widens upward; above it, as a fill's sides, narrows) and neighbours
  // joined where they meet. The body lies between floor and top outline,
  // its sides ruled between each coedge and its offset. Holes of the
  // polygon are islands whose sides slope the same way. Null when the top
  // outline no longer matches the floor coedge for coedge (an edge or a
  // loop collapses at that height).
  CBody* EarthworkSlope(const CCoord3d& frame, const CPolygon* polygon, double height, double slope) const;
  // The same with one slope per coedge, loop by loop in polygon order: a
  // vector of any other length gives null; from a bare pointer exactly one
  // slope per coedge is read (the caller makes sure that many are there).
  CBody* EarthworkSlope(const CCoord3d& frame, const CPolygon* polygon, double height,
                        const std::vector<double>& slopes) const;
  CBody* EarthworkSlope(const CCoord3d& frame, const CPolygon* polygon, double height, const double* slopes) const;

 private:
  // The body, or null (reported as a failure of name) when it is empty or invalid.
  CBody* Finished(const char* name, CBody* body) const;

  bool m_check;
};

}  // namespace kora
