/*
 * Sweeps a planar polygon along a vector into a prism body. The public constructors all end in the
 * private one, which stores the definition and calls Build; unusable input makes Build return
 * early, leaving the body without a shape. The frame, polygon, vector and length are kept beside
 * the shape, and TransformData updates them to match a similarity.
 */
#include "kora/body/ExtrudedBody.h"

#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/PlanarFace.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"

namespace kora {

CExtrudedBody::CExtrudedBody(const CCoord3d& frame, double height, CPolygon* polygon, bool copyPolygon)
    : CExtrudedBody(frame, polygon, frame.Z, height, copyPolygon) {}

CExtrudedBody::CExtrudedBody(const CCoord3d& frame, CPolygon* polygon, const CVec3d& vector, double length,
                             bool copyPolygon)
    : CExtrudedBody(frame, polygon, vector, length, copyPolygon, true) {}

CExtrudedBody::CExtrudedBody(const CCoord3d& frame, CPolygon* polygon, const CVec3d& vector, double length,
                             bool copyPolygon, bool fullCheck)
    : CBody(kExtrudedBody), m_frame(frame), m_vector(vector.Normalized()), m_length(length) {
  if (polygon) m_polygon = copyPolygon ? polygon->Clone() : polygon;
  Build(fullCheck);
}

// Clones the polygon, so the copy does not share it even when the source body does, and does not
// call Build again.
CExtrudedBody::CExtrudedBody(const CExtrudedBody& other)
    : CBody(other), m_frame(other.m_frame), m_polygon(other.m_polygon ? other.m_polygon->Clone() : nullptr),
      m_vector(other.m_vector), m_length(other.m_length) {}

void CExtrudedBody::Build(bool fullCheck) {
  if (!m_polygon || !IsUsableDirection(m_vector) || !(m_length > g_DistEpsilon) || m_length > kMaxCoordinate) return;
  const Handle(Geom_Plane) plane = FramePlane(m_frame);
  if (plane.IsNull()) return;
  // A vector in the base plane gives a "valid" prism without volume.
  const CVec3d normal = FromDir(plane->Axis().Direction());
  // Both vectors have unit length, so the dot product is the sine of the angle between the sweep
  // and the base plane: 30 degrees gives 0.5.
  if (std::fabs(m_vector.Dot(normal)) < std::sin(g_AngleEpsilon)) return;
  const gp_Vec sweep = ToVec(m_vector * m_length);
  const TopoDS_Shape shape = Guarded("CExtrudedBody", [&] {
    const std::vector<TopoDS_Face> faces = PolygonFaces(*m_polygon, plane, fullCheck);
    if (faces.empty()) return TopoDS_Shape();
    if (faces.size() == 1) return BRepPrimAPI_MakePrism(faces[0], sweep, true).Shape();
    // A polygon with separate regions gives several faces; each becomes its own prism in one
    // compound.
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Face& face : faces) builder.Add(compound, BRepPrimAPI_MakePrism(face, sweep, true).Shape());
    return TopoDS_Shape(compound);
  });
  // The prism is outward whichever side of the face it goes to.
  if (!shape.IsNull()) CBodyAccess::Set(*this, shape);
}

bool CExtrudedBody::TransformData(const CMatrix4<double>& m) {
  gp_Trsf similarity;
  if (!ToTrsf(m, similarity)) return false;
  // For a similarity the determinant is the cube of the scale: 8 gives 2, and a mirroring -8 also
  // gives 2 through the absolute value.
  const double scale = std::cbrt(std::fabs(m.LinearDeterminant()));
  m_frame.Transform(m);
  m_vector = m.TransformVector(m_vector).Normalized();
  m_length *= scale;
  // Polygon coordinates are relative to the frame, which carries moves and turns, so just a change
  // of size touches them.
  if (m_polygon && std::fabs(scale - 1) > 1e-15) {
    // The polygon may be shared with the caller: scale a copy.
    CRefPtr<CPolygon> scaled = m_polygon->Clone();
    if (!scaled->Transform(CMatrix4d::Scaling(scale))) return false;
    m_polygon = scaled;
  }
  return true;
}

}  // namespace kora
