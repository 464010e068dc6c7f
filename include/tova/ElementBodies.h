#pragma once
// Solids of building elements from a plan section and a placed frame, and
// the conversions between plan curves and the local coordinates of a tilted
// plane. Every result is new and the caller's, no reference held (release it
// with kora::Free); null arguments and sizes that leave no solid give null.
// Sections are drawn in the frame's xy plane.
#include "kora/body/Body.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Coord3.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"
#include "tova/Export.h"

// The section placed in the frame, moved along direction by from and
// extruded on to to. A frame that is not right-handed gets z = x × y.
TOVA_API kora::CBody* ExtrudeBody(kora::CCoord3d& frame, kora::CPolygon* polygon, const kora::CVec3d& direction,
                                  double from, double to);
// A slab along the frame's z axis; vertical extrudes along Z instead, by as
// much as keeps the slab thickness thick across the frame's plane.
TOVA_API kora::CBody* createThicknessBody(kora::CCoord3d& frame, kora::CPolygon* polygon, double thickness,
                                          bool vertical);
// A slab between two offsets along the frame's z axis; horizontal extrudes
// square to the frame's x axis and to Z, by as much as keeps the offsets.
TOVA_API kora::CBody* createThicknessBody(kora::CCoord3d& frame, kora::CPolygon* polygon, double from, double to,
                                          bool horizontal);
// A body standing height along the frame's z axis. upright on a tilted frame
// gives it horizontal ends: the section is carried down onto the horizontal
// plane through the origin, and frame becomes that plane's frame.
TOVA_API kora::CBody* createStandBody(kora::CCoord3d& frame, kora::CPolygon* polygon, double height, bool upright);
// The same with the section carried onto the vertical plane through the
// frame's x axis.
TOVA_API kora::CBody* createSectionBody(kora::CCoord3d& frame, kora::CPolygon* polygon, double height,
                                        bool upright);
// The section swept round the frame's z axis at the radius from startAngle
// to endAngle while rising from bottom to top.
TOVA_API kora::CBody* SpiralBody(kora::CPolygon* section, const kora::CCoord3d& frame, double radius,
                                 double startAngle, double endAngle, double bottom, double top, bool clockwise);
// A column of the bottom section (the top one where given) placed about
// insertPoint (mirrored, turned by angle), standing height along the frame's
// z axis at the frame point offset. vertical on a tilted frame keeps the
// ends horizontal. Null for a zero height and sections that no column joins.
TOVA_API kora::CBody* CreateColumnBody(kora::CPolygon* bottom, kora::CPolygon* top, const kora::CVec2d& insertPoint,
                                       const kora::CVec2d& offset, double angle, bool mirror,
                                       const kora::CCoord3d& frame, double height, bool vertical);
// The body's outline seen from above, a new polygon; a hint with straight
// edges only lets a polyhedral body be projected face by face.
TOVA_API kora::CPolygon* GetBodyProjectiveXYPoly(kora::CBody* body, kora::CPolygon* hint, double tolerance);
// The images of X, Y and Z under the rotation about a horizontal axis that
// turns Z onto v: the identity axes for an upward v (and a zero one), the
// half turn about X for a downward one.
TOVA_API void ObliqueVectorToMatrix(const kora::CVec3d& v, kora::CVec3d& x, kora::CVec3d& y, kora::CVec3d& z);
// The plan arc as the ellipse in the frame's local coordinates whose points
// lie above (or below) the arc's. Null for a horizontal frame.
TOVA_API kora::CEllipse2d* projectArcToLocalCoord(kora::CArc2d* arc, kora::CCoord3d& frame);
// The inverse: the local ellipse seen from above as a plan arc.
TOVA_API kora::CArc2d* projectEllipseToXY(kora::CEllipse2d* ellipse, kora::CCoord3d& frame);
