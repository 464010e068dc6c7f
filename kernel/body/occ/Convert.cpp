/*
 * Checks values before they reach Open CASCADE, converts frames and matrices to its types, and
 * measures shapes. The conversions return false and leave their output alone when the input does
 * not qualify. ToTrsf accepts similarities only and ToGTrsf any invertible affine map, so a caller
 * can tell from the first whether a shape keeps its kinds of surface.
 */
#include "kora/body/occ/Convert.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>

#include "kora/values/Tolerance.h"

namespace kora {

bool IsUsablePoint(const CVec3d& p) {
  return p.IsFinite() && std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate &&
         std::fabs(p.z) <= kMaxCoordinate;
}

// The lower bound on the length keeps a later Normalized meaningful.
bool IsUsableDirection(const CVec3d& v) {
  return v.IsFinite() && v.Length() > g_DistEpsilon && v.Length() <= kMaxCoordinate;
}

bool IsOrthonormalFrame(const CCoord3d& frame) {
  if (!IsUsablePoint(frame.O) || !IsUsableDirection(frame.X) || !IsUsableDirection(frame.Y) ||
      !IsUsableDirection(frame.Z))
    return false;
  // The axes are normalized first, so their lengths need not be 1: X = (2, 0, 0) passes. The last
  // test refuses left-handed frames.
  const CVec3d x = frame.X.Normalized(), y = frame.Y.Normalized(), z = frame.Z.Normalized();
  const double eps = 1e-9;
  return std::fabs(x.Dot(y)) < eps && std::fabs(y.Dot(z)) < eps && std::fabs(z.Dot(x)) < eps &&
         x.Cross(y).Dot(z) > 0;
}

bool ToAx2(const CCoord3d& frame, gp_Ax2& ax) {
  if (!IsOrthonormalFrame(frame)) return false;
  // gp_Ax2 takes the main direction and X and derives Y as Z × X, which matches the frame's Y only
  // because the check demands a right-handed frame.
  ax = gp_Ax2(ToPnt(frame.O), gp_Dir(ToVec(frame.Z)), gp_Dir(ToVec(frame.X)));
  return true;
}

namespace {
bool IsAffine(const CMatrix4d& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m.m[i][j])) return false;
  // With row vectors the translation sits in the last row, so the last column must be exactly 0,
  // 0, 0, 1.
  return m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1;
}
}  // namespace

bool ToTrsf(const CMatrix4d& m, gp_Trsf& trsf) {
  if (!IsAffine(m)) return false;
  const double det = m.LinearDeterminant();
  // Written as a negated comparison so that a NaN determinant fails too.
  if (!(std::fabs(det) > 1e-300)) return false;
  // Scaling by 2 has determinant 8, scale 2 and row products 4, and passes. Scaling by (1, 1, 8)
  // has the same determinant, but its first row gives 1 instead of 4 and fails. Mirrors pass, as
  // the sign is dropped.
  const double scale = std::cbrt(std::fabs(det));
  // A similarity: the rows are orthogonal and all of length scale.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += m.m[i][k] * m.m[j][k];
      const double expected = i == j ? scale * scale : 0.0;
      if (std::fabs(dot - expected) > 1e-9 * scale * scale) return false;
    }
  // Row vectors: x' = x m00 + y m10 + z m20 + m30; gp_Trsf holds the transpose.
  trsf.SetValues(m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1],
                 m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2]);
  return true;
}

bool ToGTrsf(const CMatrix4d& m, gp_GTrsf& trsf) {
  if (!IsAffine(m)) return false;
  const double det = m.LinearDeterminant();
  if (!(std::fabs(det) > 1e-300)) return false;
  for (int i = 1; i <= 3; ++i) {
    // Transposed as in ToTrsf, with indices from 1; the translation goes into column 4.
    for (int j = 1; j <= 3; ++j) trsf.SetValue(i, j, m.m[j - 1][i - 1]);
    trsf.SetValue(i, 4, m.m[3][i - 1]);
  }
  return true;
}

CBox3d ShapeBox(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return {};
  Bnd_Box box;
  // The two flags leave out the triangulation and the shape's tolerances, so the box fits the
  // geometry itself and does not depend on earlier meshing.
  BRepBndLib::AddOptimal(shape, box, false, false);
  if (box.IsVoid()) return {};
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return {x0, y0, z0, x1, y1, z1};
}

namespace {
// Open CASCADE's fixed-order integration is off by up to a percent on spline
// faces; those need the adaptive form.
bool HasFreeformFaces(const TopoDS_Shape& shape) {
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    switch (BRepAdaptor_Surface(TopoDS::Face(it.Current()), false).GetType()) {
      case GeomAbs_Plane:
      case GeomAbs_Cylinder:
      case GeomAbs_Cone:
      case GeomAbs_Sphere:
      case GeomAbs_Torus:
        break;
      // Swept and other surfaces outside the five listed kinds also count as freeform.
      default:
        return true;
    }
  }
  return false;
}
}  // namespace

void SolidProperties(const TopoDS_Shape& solid, GProp_GProps& props) {
  if (HasFreeformFaces(solid)) {
    BRepGProp::VolumeProperties(solid, props, 1e-9);
  } else {
    BRepGProp::VolumeProperties(solid, props);
  }
}

double ShapeVolume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0;
  double volume = 0;
  // Only solids add volume; loose faces and shells count as 0. Solids of 2 and 3 give 5.
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
    GProp_GProps props;
    SolidProperties(it.Current(), props);
    volume += props.Mass();
  }
  return volume;
}

bool HasFaces(const TopoDS_Shape& shape) {
  return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_FACE).More();
}

}  // namespace kora
