/*
 * Wraps one Open CASCADE face and reports its surface, normal, area, box and boundary.
 * CFaceAccess::New fills the private shape holder, and CreatePlanarFace uses it to make a face
 * straight from a polygon. The boundary queries share Wires, so both GetEdges and GetLoopPoints
 * give the outer loop before the holes.
 */
#include "kora/body/Face.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/PlanarFace.h"

namespace kora {

CFace::CFace() : m_shape(std::make_unique<CFaceShape>()) {}
CFace::CFace(const CFace& other) : CReferenced(other), m_shape(std::make_unique<CFaceShape>(*other.m_shape)) {}
CFace::~CFace() = default;

CFace* CFaceAccess::New(const TopoDS_Face& face) {
  auto* f = new CFace();
  f->m_shape->face = face;
  return f;
}

CFace* CreatePlanarFace(const CCoord3d& frame, const CPolygon* polygon) {
  if (!polygon) return Failed("CreatePlanarFace", "null polygon", nullptr);
  const std::vector<TopoDS_Face> faces =
      Guarded("CreatePlanarFace", [&] { return PolygonFaces(*polygon, FramePlane(frame), true); });
  // A polygon that yields no face, or several separate ones, gives null, since the result can hold
  // just one.
  return faces.size() == 1 ? CFaceAccess::New(faces[0]) : nullptr;
}

bool CFace::IsPlane() const {
  return Guarded("CFace::IsPlane",
                 [&] { return BRepAdaptor_Surface(m_shape->face).GetType() == GeomAbs_Plane; });
}

// Evaluated at the middle of the face's parameter range, so on a curved face it is the normal at
// that one place.
CVec3d CFace::Normal() const {
  return Guarded("CFace::Normal", [&] {
    const TopoDS_Face& face = m_shape->face;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepAdaptor_Surface surface(face);
    BRepLProp_SLProps props(surface, 0.5 * (u0 + u1), 0.5 * (v0 + v1), 1, 1e-9);
    if (!props.IsNormalDefined()) return CVec3d();
    CVec3d n = FromDir(props.Normal());
    // The surface properties ignore the face's orientation, so a reversed face needs the opposite
    // sign.
    if (face.Orientation() == TopAbs_REVERSED) n = -n;
    return n;
  });
}

CVec3d CFace::Point() const {
  return Guarded("CFace::Point", [&] {
    const TopoDS_Face& face = m_shape->face;
    if (IsPlane()) {
      // A vertex surely belongs to the face, while the middle of the parameter range may fall in a
      // hole or, for an L shape, outside the outline.
      TopExp_Explorer it(face, TopAbs_VERTEX);
      if (it.More()) return FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
    }
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    return FromPnt(BRepAdaptor_Surface(face).Value(0.5 * (u0 + u1), 0.5 * (v0 + v1)));
  });
}

double CFace::Area() const {
  return Guarded("CFace::Area", [&] {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(m_shape->face, props);
    // For surface properties the mass is the area.
    return props.Mass();
  });
}

CBox3d CFace::Box() const {
  return Guarded("CFace::Box", [&] { return ShapeBox(m_shape->face); });
}

namespace {
// The wires of a face, the outer one first.
std::vector<TopoDS_Wire> Wires(const TopoDS_Face& face) {
  std::vector<TopoDS_Wire> wires;
  const TopoDS_Wire outer = BRepTools::OuterWire(face);
  if (!outer.IsNull()) wires.push_back(outer);
  // IsSame ignores orientation, so the outer wire is recognised here and not added a second time.
  for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next())
    if (!it.Current().IsSame(outer)) wires.push_back(TopoDS::Wire(it.Current()));
  return wires;
}
}  // namespace

std::vector<CRefPtr<CEdge>> CFace::GetEdges() const {
  return Guarded("CFace::GetEdges", [&] {
    std::vector<CRefPtr<CEdge>> edges;
    // The wire explorer walks edges in the order they connect, which a plain shape explorer does
    // not promise. Degenerated edges, such as the pole of a sphere, have no length in space and
    // are left out.
    for (const TopoDS_Wire& wire : Wires(m_shape->face))
      for (BRepTools_WireExplorer it(wire, m_shape->face); it.More(); it.Next())
        if (!BRep_Tool::Degenerated(it.Current())) edges.emplace_back(CEdgeAccess::New(it.Current()));
    return edges;
  });
}

std::vector<std::vector<CVec3d>> CFace::GetLoopPoints() const {
  return Guarded("CFace::GetLoopPoints", [&] {
    std::vector<std::vector<CVec3d>> loops;
    for (const TopoDS_Wire& wire : Wires(m_shape->face)) {
      std::vector<CVec3d> points;
      for (BRepTools_WireExplorer it(wire, m_shape->face); it.More(); it.Next()) {
        const TopoDS_Edge& edge = it.Current();
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve curve(edge);
        // One edge that is not straight empties the whole answer, loops already gathered included,
        // so an empty result can mean a curved boundary.
        if (curve.GetType() != GeomAbs_Line) return std::vector<std::vector<CVec3d>>();
        // Each edge adds just its start, since its end is the start of the next: a square gives
        // four points and the first is not repeated.
        points.push_back(FromPnt(BRep_Tool::Pnt(TopExp::FirstVertex(edge, true))));
      }
      loops.push_back(std::move(points));
    }
    return loops;
  });
}

}  // namespace kora
