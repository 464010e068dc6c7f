#include "body/Edge.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <TopExp.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>

#include "body/occ/BodyAccess.h"
#include "body/occ/Convert.h"
#include "body/occ/Guard.h"
#include "values/Tolerance.h"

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
  return Guarded([&] { return FromPnt(BRep_Tool::Pnt(TopExp::FirstVertex(m_shape->edge, true))); });
}

CVec3d CEdge::EndPoint() const {
  return Guarded([&] { return FromPnt(BRep_Tool::Pnt(TopExp::LastVertex(m_shape->edge, true))); });
}

bool CEdge::IsLine() const {
  return Guarded([&] { return BRepAdaptor_Curve(m_shape->edge).GetType() == GeomAbs_Line; });
}

double CEdge::Length() const {
  return Guarded([&] {
    BRepAdaptor_Curve curve(m_shape->edge);
    return GCPnts_AbscissaPoint::Length(curve);
  });
}

std::vector<CVec3d> CEdge::GetPoints(double tolerance) const {
  return Guarded([&] {
    std::vector<CVec3d> points;
    const TopoDS_Edge& edge = m_shape->edge;
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() == GeomAbs_Line) {
      points = {StartPoint(), EndPoint()};
      return points;
    }
    const double deflection = std::max(tolerance, g_DistEpsilon);
    GCPnts_QuasiUniformDeflection sampler(curve, deflection);
    if (!sampler.IsDone()) return points;
    for (int i = 1; i <= sampler.NbPoints(); ++i) points.push_back(FromPnt(sampler.Value(i)));
    if (edge.Orientation() == TopAbs_REVERSED) std::reverse(points.begin(), points.end());
    return points;
  });
}

}  // namespace kora
