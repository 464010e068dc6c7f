/*
 * Answers geometric questions about one Open CASCADE edge, held in a private shape holder that
 * CEdgeAccess::New fills. End points, curves and sampled points follow the edge's orientation,
 * whereas the underlying curve runs by its own parameter, so reversed edges need turning round.
 * The Open CASCADE calls run inside Guarded.
 */
#include "kora/body/Edge.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <TopExp.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>

#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/PlaneCurve3d.h"
#include "kora/values/Tolerance.h"

namespace kora {

CEdge::CEdge() : m_shape(std::make_unique<CEdgeShape>()) {}
CEdge::CEdge(const CEdge& other) : CReferenced(other), m_shape(std::make_unique<CEdgeShape>(*other.m_shape)) {}
CEdge::~CEdge() = default;

CEdge* CEdgeAccess::New(const TopoDS_Edge& edge) {
  auto* e = new CEdge();
  e->m_shape->edge = edge;
  return e;
}

CVec3d CEdge::StartPoint() const {
  // The true flag takes the orientation into account, so a reversed edge starts at the vertex
  // where its curve ends.
  return Guarded("CEdge::StartPoint",
                 [&] { return FromPnt(BRep_Tool::Pnt(TopExp::FirstVertex(m_shape->edge, true))); });
}

CVec3d CEdge::EndPoint() const {
  return Guarded("CEdge::EndPoint",
                 [&] { return FromPnt(BRep_Tool::Pnt(TopExp::LastVertex(m_shape->edge, true))); });
}

bool CEdge::IsLine() const {
  return Guarded("CEdge::IsLine", [&] { return BRepAdaptor_Curve(m_shape->edge).GetType() == GeomAbs_Line; });
}

double CEdge::Length() const {
  return Guarded("CEdge::Length", [&] {
    BRepAdaptor_Curve curve(m_shape->edge);
    return GCPnts_AbscissaPoint::Length(curve);
  });
}

CCurve3d* CEdge::GetCurve() const {
  return Guarded("CEdge::GetCurve", [&]() -> CCurve3d* {
    const TopoDS_Edge& edge = m_shape->edge;
    BRepAdaptor_Curve curve(edge);
    const CVec3d start = StartPoint(), end = EndPoint();
    if (curve.GetType() == GeomAbs_Line) return new CLine3d(start, end);
    if (curve.GetType() != GeomAbs_Circle) return nullptr;
    const gp_Circ circle = curve.Circle();
    double sweep = curve.LastParameter() - curve.FirstParameter();
    // The circle turns about its axis; an edge used the other way turns the other way.
    CVec3d axis = FromDir(circle.Axis().Direction());
    // A quarter circle about +z from (1, 0) to (0, 1), used reversed, starts at (0, 1). With the
    // axis flipped to -z, y becomes (1, 0), and the same positive sweep of 90 degrees ends at (1,
    // 0) as it should.
    if (edge.Orientation() == TopAbs_REVERSED) axis = -axis;
    const CVec3d centre = FromPnt(circle.Location());
    CVec3d x = start - centre;
    if (x.Normalize() == 0) return nullptr;
    const CVec3d y = axis.Cross(x);
    // The local x axis points at the start, so the arc begins at angle 0 and needs just the sweep.
    CRefPtr<CArc2d> arc = new CArc2d(CVec2d(0, 0), circle.Radius(), 0, sweep, 1);
    return new CPlaneCurve3d(centre, x, y, arc);
  });
}

std::vector<CVec3d> CEdge::GetPoints(double tolerance) const {
  return Guarded("CEdge::GetPoints", [&] {
    std::vector<CVec3d> points;
    const TopoDS_Edge& edge = m_shape->edge;
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() == GeomAbs_Line) {
      points = {StartPoint(), EndPoint()};
      return points;
    }
    // The floor keeps a zero or negative tolerance from reaching the sampler.
    const double deflection = std::max(tolerance, g_DistEpsilon);
    GCPnts_QuasiUniformDeflection sampler(curve, deflection);
    if (!sampler.IsDone()) return points;
    for (int i = 1; i <= sampler.NbPoints(); ++i) points.push_back(FromPnt(sampler.Value(i)));
    // The sampler follows the curve's parameter and ignores the edge's orientation.
    if (edge.Orientation() == TopAbs_REVERSED) std::reverse(points.begin(), points.end());
    return points;
  });
}

}  // namespace kora
