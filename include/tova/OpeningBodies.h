#pragma once
// Doors, windows and openings: the plan line at which an opening sits on its
// wall and the solids cut out of the wall or set into it. Lengths are in
// millimetres (the 70 frame band, the 140 shortest frame and the 5000
// default depth only make sense in that unit). Results are new and the
// caller's, no reference held; null and invalid outlines give null. The
// unnamed arguments are not used.
#include "kora/body/Body.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// The height above the floor: its argument.
TOVA_API double aboveFloorHeight(double height);
// The line of the outline's width centred on point, along x.
TOVA_API kora::CLine2d* getOpeningLine(kora::CPolygon* outline, const kora::CVec2d& point);
// The piece of the wall axis, offset by c − b/2 − a, under the opening at
// point: as long as the outline is wide, centred on the point's foot. Null
// without an axis, for a collapsing offset, and for a circle shorter than
// the outline's width.
TOVA_API kora::CCurve2d* arcOpeningLine(kora::CPolygon* outline, double a, const kora::CVec2d& point, double b,
                                        double c, kora::CCurve2d* axis, double);
// The opening at point in the wall of the axis (null: a straight local axis
// along x): bottom a, thickness b, offset c, wall thickness d and offset e,
// depth h (the wall thickness, or 5000 without a wall, when not above 0),
// lean angle l. g: the plain opening void (arched along a curved wall); not
// g: the frame-shaped body of a door or window, the outline less its 70
// band, leaning only with m, the inner void left out for curved f walls.
TOVA_API kora::CBody* doBuildOpeningBody(const kora::CVec2d& point, kora::CPolygon* outline, double a, double b,
                                         double c, kora::CCurve2d* axis, double d, double e, double, bool f, bool g,
                                         double h, double l, bool m);
// The pane, 2 thick, inside the 70 band of the outline.
TOVA_API kora::CBody* doBuildGlassBody(const kora::CVec2d& point, kora::CPolygon* outline, double a, double b,
                                       double c, kora::CCurve2d* axis, double d, double e, double, bool);
// The same body as doBuildGlassBody.
TOVA_API kora::CBody* doBuildSolidDoorBody(const kora::CVec2d& point, kora::CPolygon* outline, double a, double b,
                                           double c, kora::CCurve2d* axis, double d, double e, double, bool);
