#pragma once
// Internal to kernel/body: planar polygons as Open CASCADE faces and wires.
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

#include "kora/values/Coord3.h"

namespace kora {

class CPolygon;
class CCoedgeList;
class CCurve2d;

// The curve's carrier in the plane and the parameters of its ends on it:
// lines, circles, ellipses and splines exactly, other kinds (and splines
// prolonged past their knots) by interpolation. Null for a curve that cannot be built.
Handle(Geom2d_Curve) Carrier2d(const CCurve2d& curve, double& first, double& last);

// The largest gap between the end of a curve and the start of the next that
// a wire closes by widening the vertex tolerance; wider gaps refuse the loop.
inline constexpr double kMaxWireGap = 1e-4;

// The plane of a frame's xy plane: (x, y) ↦ O + x·X + y·Y. Null unless the
// origin and axes are usable and X, Y orthonormal.
Handle(Geom_Plane) FramePlane(const CCoord3d& frame);

// The closed chain as a wire on the plane, curve for curve (lines, circles,
// ellipses and splines exactly; other kinds by interpolation). Curves not
// longer than g_DistEpsilon are left out. Null for an open or broken chain.
TopoDS_Wire ChainWire(const CCoedgeList& chain, const Handle(Geom_Plane)& plane);

// One face per outer loop with its holes, oriented by the plane's normal.
// A clockwise first loop is taken as an outer loop turned round. Empty when
// a loop fails or the polygon is empty. With fullCheck the polygon must pass
// its standard validity checks; otherwise only closure and connection.
std::vector<TopoDS_Face> PolygonFaces(const CPolygon& polygon, const Handle(Geom_Plane)& plane, bool fullCheck);

}  // namespace kora
