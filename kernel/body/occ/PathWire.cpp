/*
 * Turns a list of space curves into one Open CASCADE wire, with the start point and tangent a
 * sweep needs. Negligibly short curves are dropped first, then one vertex is made per joint, and
 * last the edges are built between those vertices, so that neighbours share them. Lines and placed
 * plane curves keep their exact shape, and the rest go through interpolation. Each failure returns
 * early, before the wire is stored, so a null wire is the sign of refusal.
 */
#include "kora/body/occ/PathWire.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>

#include "kora/body/occ/Convert.h"
#include "kora/body/occ/PlanarFace.h"
#include "kora/curves/Curve3d.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/PlaneCurve3d.h"
#include "kora/values/Tolerance.h"

namespace kora {
namespace {

// Samples 65 points at equal parameter steps and hands over the curve's own t values with them, so
// the spline keeps the range StartT to EndT. For a range of 0 to 32 the step is 0.5.
TopoDS_Edge InterpolatedEdge(const CCurve3d& c, const TopoDS_Vertex& v1, const TopoDS_Vertex& v2) {
  const int n = 64;
  Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n + 1);
  Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = c.StartT() + (c.EndT() - c.StartT()) * i / n;
    points->SetValue(i + 1, ToPnt(c.GetPoint(t)));
    params->SetValue(i + 1, t);
  }
  GeomAPI_Interpolate interpolate(points, params, false, Precision::Confusion());
  interpolate.Perform();
  if (!interpolate.IsDone()) return {};
  BRepBuilderAPI_MakeEdge edge(Handle(Geom_Curve)(interpolate.Curve()), v1, v2, c.StartT(), c.EndT());
  return edge.IsDone() ? edge.Edge() : TopoDS_Edge();
}

TopoDS_Edge Edge(const CCurve3d& c, const TopoDS_Vertex& v1, const TopoDS_Vertex& v2) {
  // A straight edge follows from its two vertices alone, so it runs between the joint midpoints
  // when there is a gap.
  if (dynamic_cast<const CLine3d*>(&c)) {
    BRepBuilderAPI_MakeEdge edge(v1, v2);
    return edge.IsDone() ? edge.Edge() : TopoDS_Edge();
  }
  if (const auto* placed = dynamic_cast<const CPlaneCurve3d*>(&c)) {
    // Only O, X and Y are filled in, because FramePlane derives the normal from X × Y.
    CCoord3d frame;
    frame.O = placed->Origin();
    frame.X = placed->XAxis();
    frame.Y = placed->YAxis();
    const Handle(Geom_Plane) plane = FramePlane(frame);
    double first = 0, last = 0;
    const Handle(Geom2d_Curve) carrier = plane.IsNull() ? nullptr : Carrier2d(*placed->Curve(), first, last);
    if (carrier.IsNull()) return InterpolatedEdge(c, v1, v2);
    BRepBuilderAPI_MakeEdge edge(carrier, plane, v1, v2, first, last);
    if (!edge.IsDone()) return {};
    TopoDS_Edge e = edge.Edge();
    // The edge was made from a 2D curve on the plane and has no 3D curve until this call adds one.
    BRepLib::BuildCurves3d(e);
    return e;
  }
  return InterpolatedEdge(c, v1, v2);
}

}  // namespace

CPathWire PathWire(const std::vector<CCurve3d*>& path) {
  CPathWire result;
  std::vector<const CCurve3d*> curves;
  for (const CCurve3d* c : path) {
    if (!c || !c->IsValid()) return result;
    if (c->Length() > g_DistEpsilon) curves.push_back(c);
  }
  if (curves.empty()) return result;
  const size_t n = curves.size();
  for (const CCurve3d* c : curves)
    if (!IsUsablePoint(c->StartPoint()) || !IsUsablePoint(c->EndPoint())) return result;
  const bool closed = curves.back()->EndPoint().Distance(curves.front()->StartPoint()) <= kMaxWireGap;
  BRep_Builder builder;
  // Vertex i is where curve i starts; the last end has its own vertex unless the path closes.
  std::vector<TopoDS_Vertex> vertices(n + 1);
  for (size_t i = 0; i <= n; ++i) {
    if (i == n && closed) {
      vertices[n] = vertices[0];
      break;
    }
    const CVec3d here = i < n ? curves[i]->StartPoint() : curves[n - 1]->EndPoint();
    // The first joint of a closed path pairs with the end of the last curve. On an open path it
    // pairs with itself, which gives a gap of 0.
    const CVec3d before = i > 0 ? curves[i - 1]->EndPoint() : (closed ? curves[n - 1]->EndPoint() : here);
    const double gap = here.Distance(before);
    if (gap > kMaxWireGap) return result;
    // The vertex sits midway, half the gap from either end, so a tolerance of the full gap covers
    // both. A gap of 4e-5 puts each end 2e-5 away.
    builder.MakeVertex(vertices[i], ToPnt((here + before) * 0.5), std::max(gap, Precision::Confusion()));
  }
  BRepBuilderAPI_MakeWire wire;
  for (size_t i = 0; i < n; ++i) {
    const TopoDS_Edge edge = Edge(*curves[i], vertices[i], vertices[i + 1]);
    if (edge.IsNull()) return result;
    wire.Add(edge);
    if (!wire.IsDone()) return result;
    if (i > 0) {
      const CVec3d a = curves[i - 1]->GetFirstDer(curves[i - 1]->EndT()).Normalized();
      const CVec3d b = curves[i]->GetFirstDer(curves[i]->StartT()).Normalized();
      // The cross product of unit tangents is the sine of their angle, which is also 0 when the
      // path doubles back; the negative dot product catches that case.
      if (a.Cross(b).Length() > g_AngleEpsilon || a.Dot(b) < 0) result.kinked = true;
    }
  }
  result.wire = wire.Wire();
  result.start = curves[0]->StartPoint();
  result.startTangent = curves[0]->GetFirstDer(curves[0]->StartT()).Normalized();
  return result;
}

}  // namespace kora
