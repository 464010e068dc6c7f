#pragma once
// Internal to kernel/archi: solids bounded by ruled faces between space curves.
#include <Geom_Curve.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <vector>

#include "kora/values/Vec3.h"

namespace kora {

// The curve u ↦ point(u), u in [0, 1]: a segment when straight is set,
// otherwise a cubic spline through intervals + 1 points at even steps of u,
// parameterised by u itself, so that two curves of the same sampling are
// ruled point for point. Null when the points cannot be interpolated.
Handle(Geom_Curve) SampledCurve(const std::function<CVec3d(double)>& point, bool straight, int intervals);

// The face ruled between two curves, start joined to start and end to end;
// null when Open CASCADE cannot build it.
TopoDS_Face RuledFace(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b);

// The planar face of a closed polygon of points; null when they are not
// coplanar or fewer than three.
TopoDS_Face PlanarPolygonFace(const std::vector<CVec3d>& points);

// The faces sewn into one closed solid, turned outward; null when they do
// not close up.
TopoDS_Shape SewnSolid(const std::vector<TopoDS_Face>& faces);

}  // namespace kora
