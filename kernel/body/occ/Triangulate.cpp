/*
 * Meshes a shape and appends its points, normals, triangles and edge polylines to a CShapeMesh.
 * The requested settings are first bounded by the size of the shape. Each face then adds its own
 * block of nodes, so points on a shared edge are repeated and can carry a different normal per
 * face. The start of each block is remembered, because the edge pass at the end turns face-local
 * node numbers into indices of the point list.
 */
#include "kora/body/occ/Triangulate.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>

#include "kora/body/MeshParameter.h"
#include "kora/body/occ/Convert.h"
#include "kora/values/Pi.h"

namespace kora {

CMeshSettings MeshSettings(double distance, double angle, int kind, double tolerance) {
  CMeshSettings s;
  // A positive tolerance takes precedence over the distance.
  s.deflection = tolerance > 0 ? tolerance : distance;
  s.angle = angle;
  s.relative = kind == CMeshParameter::kRelative;
  return s;
}

// Resolves a relative deflection to a length and keeps it between 1e-4 of the size and the size
// itself. For size 200, a relative 0.001 becomes 0.2, while an absolute 0.001 is raised to 0.02.
// Values that are not finite fall back to the coarsest setting.
CMeshSettings Bounded(const CMeshSettings& request, double size) {
  const double scale = size > 0 && std::isfinite(size) ? size : 1.0;
  CMeshSettings s;
  const double d = request.relative ? request.deflection * scale : request.deflection;
  s.deflection = std::isfinite(d) ? std::clamp(d, 1e-4 * scale, scale) : scale;
  s.angle = std::isfinite(request.angle) ? std::clamp(request.angle, 0.005, kHalfPi) : kHalfPi;
  return s;
}

bool TriangulateShape(const TopoDS_Shape& input, const CMeshSettings& request, bool seams, CShapeMesh& mesh) {
  if (input.IsNull()) return false;
  // The mesher stores triangulations in the shape it is given. Working on a copy with its own
  // geometry and no mesh leaves the input untouched and stops an earlier triangulation from being
  // reused.
  const TopoDS_Shape shape = BRepBuilderAPI_Copy(input, true, false).Shape();
  const CMeshSettings s = Bounded(request, ShapeBox(shape).Diagonal());
  BRepMesh_IncrementalMesh mesher(shape, s.deflection, false, s.angle, false);
  if (!mesher.IsDone()) return false;

  // Where each face's nodes start in the point list, to index edge polylines.
  std::map<const TopoDS_TShape*, unsigned> faceBase;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int f = 1; f <= faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(faces(f));
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull()) continue;
    const gp_Trsf trsf = loc.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const unsigned base = static_cast<unsigned>(mesh.points.size());
    faceBase[face.TShape().get()] = base;
    BRepAdaptor_Surface surface(face, false);
    const bool plane = surface.GetType() == GeomAbs_Plane;
    gp_Dir planeNormal;
    if (plane) {
      planeNormal = surface.Plane().Axis().Direction();
      // The axis of a left-handed plane points against the normal of its parametrisation.
      if (!surface.Plane().Direct()) planeNormal.Reverse();
    }
    BRepLProp_SLProps props(surface, 1, 1e-9);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
      mesh.points.push_back(FromPnt(tri->Node(i).Transformed(trsf)));
      CVec3d normal;
      if (plane) {
        normal = FromDir(planeNormal);
      } else if (tri->HasUVNodes()) {
        const gp_Pnt2d uv = tri->UVNode(i);
        props.SetParameters(uv.X(), uv.Y());
        if (props.IsNormalDefined()) normal = FromDir(props.Normal());
      }
      // A normal that could not be evaluated stays unset here and is filled in after the
      // triangles.
      mesh.normals.push_back(reversed ? -normal : normal);
    }
    const size_t firstTriangle = mesh.triangles.size();
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
      int a, b, c;
      tri->Triangle(i).Get(a, b, c);
      // Swapping two corners turns the winding to agree with the negated normals. Nodes count from
      // 1: with base 10, triangle (1, 2, 3) becomes 10, 11, 12, or 10, 12, 11 when reversed.
      if (reversed) std::swap(b, c);
      const unsigned v[3] = {base + a - 1, base + b - 1, base + c - 1};
      // Meshes of poles hold slivers without area; they carry no normal.
      const CVec3d e1 = mesh.points[v[1]] - mesh.points[v[0]], e2 = mesh.points[v[2]] - mesh.points[v[0]];
      const double longest = std::max({e1.SqLength(), e2.SqLength(), (e2 - e1).SqLength()});
      // Compares twice the area with the longest squared side, so the test does not depend on
      // scale; the negated form drops NaN as well.
      if (!(e1.Cross(e2).Length() > 1e-9 * longest)) continue;
      mesh.triangles.insert(mesh.triangles.end(), v, v + 3);
    }
    // Poles of spheres and apexes of cones have no surface normal: take the
    // sum of the facets around them.
    std::vector<CVec3d> facetSum(tri->NbNodes());
    bool undefined = false;
    // Unit normals have a squared length of 1, so 0.5 separates them from unset ones.
    for (unsigned i = base; i < mesh.points.size(); ++i) undefined = undefined || mesh.normals[i].SqLength() < 0.5;
    if (undefined) {
      for (size_t t = firstTriangle; t < mesh.triangles.size(); t += 3) {
        const unsigned* v = &mesh.triangles[t];
        // The product is left unnormalised so that larger facets weigh more. The corners are
        // already swapped on reversed faces, so the sum needs no change of sign.
        const CVec3d n = (mesh.points[v[1]] - mesh.points[v[0]]).Cross(mesh.points[v[2]] - mesh.points[v[0]]);
        for (int k = 0; k < 3; ++k) facetSum[v[k] - base] += n;
      }
      for (unsigned i = base; i < mesh.points.size(); ++i)
        if (mesh.normals[i].SqLength() < 0.5) mesh.normals[i] = facetSum[i - base].Normalized();
    }
  }

  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  for (int e = 1; e <= edgeFaces.Extent(); ++e) {
    const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(e));
    if (BRep_Tool::Degenerated(edge) || edgeFaces(e).IsEmpty()) continue;
    // One face is enough to trace the edge, so an edge between two faces yields a single polyline.
    const TopoDS_Face& face = TopoDS::Face(edgeFaces(e).First());
    // An edge closed on its face is a seam, where a periodic surface such as a cylinder meets
    // itself.
    if (!seams && BRep_Tool::IsClosed(edge, face)) continue;
    const auto base = faceBase.find(face.TShape().get());
    if (base == faceBase.end()) continue;
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    const Handle(Poly_PolygonOnTriangulation) polygon = BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
    if (polygon.IsNull()) continue;
    std::vector<unsigned> line;
    // Polygon nodes also count from 1: with base 100, node 1 is point 100.
    for (int i = 1; i <= polygon->NbNodes(); ++i) line.push_back(base->second + polygon->Node(i) - 1);
    mesh.edges.push_back(std::move(line));
  }
  return true;
}

}  // namespace kora
