#pragma once
// Internal to kernel/body: value conversions between the kernel and Open CASCADE.
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "kora/values/Box3.h"
#include "kora/values/Coord3.h"
#include "kora/values/Matrix4.h"
#include "kora/values/Vec3.h"

class TopoDS_Shape;
class GProp_GProps;

namespace kora {

inline gp_Pnt ToPnt(const CVec3d& p) { return gp_Pnt(p.x, p.y, p.z); }
inline gp_Vec ToVec(const CVec3d& v) { return gp_Vec(v.x, v.y, v.z); }
inline CVec3d FromPnt(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
inline CVec3d FromVec(const gp_Vec& v) { return {v.X(), v.Y(), v.Z()}; }
inline CVec3d FromDir(const gp_Dir& d) { return {d.X(), d.Y(), d.Z()}; }

// Largest coordinate magnitude accepted as geometry: beyond it Open CASCADE's
// tolerances (1e-7) are below the resolution of a double.
inline constexpr double kMaxCoordinate = 1e9;

bool IsUsablePoint(const CVec3d& p);
// A direction that can be normalised: finite, longer than g_DistEpsilon.
bool IsUsableDirection(const CVec3d& v);
// The frame's origin and axes usable, and its axes orthonormal and right-handed
// within a relative 1e-9 (after normalising them).
bool IsOrthonormalFrame(const CCoord3d& frame);
// The placement of an orthonormal frame; false when the frame is degenerate.
bool ToAx2(const CCoord3d& frame, gp_Ax2& ax);

// The matrix as an Open CASCADE similarity; false when it is not one (a shear,
// a non-uniform scale, a projective part) or not finite.
bool ToTrsf(const CMatrix4d& m, gp_Trsf& trsf);
// The matrix as a general affine map; false when it is singular, projective or not finite.
bool ToGTrsf(const CMatrix4d& m, gp_GTrsf& trsf);

// The tight bounding box of the shape's geometry (never its triangulation);
// an invalid (default) box for an empty shape.
CBox3d ShapeBox(const TopoDS_Shape& shape);
// Volume properties of one solid, accurate on spline faces too.
void SolidProperties(const TopoDS_Shape& solid, GProp_GProps& props);
// Sum of the volumes of the shape's solids (signed by their orientation).
double ShapeVolume(const TopoDS_Shape& shape);
// Whether the shape holds at least one face.
bool HasFaces(const TopoDS_Shape& shape);

}  // namespace kora
