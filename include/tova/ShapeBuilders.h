#pragma once
// Standard planar sections and outlines, built from numbers and points in a
// local frame whose origin is the section's lower left corner unless said
// otherwise. Every result is new and the caller's, no reference held
// (release it with kora::Free); inputs are read, never kept or changed.
// Arcs turn +1 counter-clockwise, −1 clockwise; angles are radians.
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// The rectangle of kora::GLoopBuilder::CreateRect(width, height, point)
// (centred on point); null when the builder refuses the sizes.
TOVA_API kora::CPolygon* createRectangle(double width, double height, const kora::CVec2d& point);
// The rectangle of kora::GLoopBuilder::CreateRect(&base, halfWidth, extension).
TOVA_API kora::CPolygon* createRectangle(const kora::CLine2d& base, double halfWidth, double extension);
// One full counter-clockwise arc; an empty polygon (not null) for a radius
// not above g_DistEpsilon.
TOVA_API kora::CPolygon* createCircle(double radius, const kora::CVec2d& centre);
// The ellipse of centre q, first axis along p, radii a (along p) and b, as
// two half-ellipse curves counter-clockwise.
TOVA_API kora::CPolygon* createEllipse(const kora::CVec2d& p, double a, double b, const kora::CVec2d& q);
// kind 0: the line p1→p2; 1 to 4: the arc p1→p2 of radius value and that
// kora::CArc2d::ArcType; 5: the arc through p1, p2, p3. Null for another
// kind and when the kernel builder refuses the points.
TOVA_API kora::CCurve2d* createCurve(const kora::CVec2d& p1, const kora::CVec2d& p2, const kora::CVec2d& p3,
                                     const double& value, const int& kind);
// Half the annulus about the origin between the radii |outer| and |inner|:
// the upper half for positive radii, the lower for negative ones; always
// counter-clockwise.
TOVA_API kora::CPolygon* createHarfRingPoly(double outer, double inner);
// The wall section (0, hl)→(0, 0)→(w, b)→(w, b + hr) closed by its top, the
// heights and b divided by cos(tilt). A side of height 0 collapses to its
// bottom point. Null unless w > g_DistEpsilon and one height is.
TOVA_API kora::CPolygon* createWallSeciton(double width, double leftHeight, double rightBase, double rightHeight,
                                           double tilt);
// The wall section with a circular arch of radius r about the vertical axis
// x = axisX at its top: raised above the top by a positive rise, sunk into
// it by a rise ≤ 0. halfSpan equal to r is the semicircle. The section's
// top is the higher of hl and b + hr. A span wholly outside [0, w] gives the
// plain createWallSeciton; a loop that is not strictly valid gives null.
TOVA_API kora::CPolygon* createArchWallSeciton(double width, double leftHeight, double rightBase,
                                               double rightHeight, double axisX, double radius, double rise,
                                               double halfSpan, double tilt);
// The elevation of a ring beam of length w between heights −d and 0 that
// follows an arch of radius r (raised by a positive rise, lowered
// otherwise) as a curved band between the radii r and r − d. A span wholly
// outside [0, w] gives the rectangle between heights 0 and d; a loop that is
// not strictly valid gives null.
TOVA_API kora::CPolygon* createRingArchBeamSeciton(double length, double height, double axisX, double radius,
                                                   double rise, double halfSpan);
// The bottom line of an irregular arched beam, an open chain in a loop:
// the line (0, y)→(w, y), or, when arched and 0 ≤ x1 ≤ x2 and x1 ≤ w, the
// straight piece to x1 (a zero-length stop when x1 is 0), the arc of the
// circle about ((x1 + x2)/2, apex − r) of radius |r| to x2 (clipped at w)
// and the straight piece to w, all raised by y. r > 0 arches upward.
TOVA_API kora::CLoop* createAbnormityArchBeamCoedge(double length, double y, bool arched, double leftX,
                                                    double rightX, double radius, double apex);
// Every loop made counter-clockwise, with a hole offset inward by thickness
// when its box is wider and higher than twice that; holes of the input
// become outer loops of their own. Null for a null polygon.
TOVA_API kora::CPolygon* framePolygon(const kora::CPolygon* polygon, double thickness);
// thickness, or 2.0 when it is exactly 0.
TOVA_API double frameThickness(double thickness);
// The band of kora::GPolygonBuilder::CreatePolygon(curve, firstWidth,
// totalWidth − firstWidth), the outer loop first when the curve is closed.
// Null for a null curve, one shorter than g_DistEpsilon, or a band the
// kernel refuses.
TOVA_API kora::CPolygon* createCurveWorldPoly(const kora::CCurve2d* curve, double totalWidth, double firstWidth);
// A copy mirrored across the vertical line through base (when mirror is
// set), rotated by angle about base, and moved by target − base. Null for a
// null polygon.
TOVA_API kora::CPolygon* TransPolygon(const kora::CPolygon* polygon, const kora::CVec2d& base, const kora::CVec2d& target,
                                      double angle, bool mirror);
