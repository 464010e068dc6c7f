/*
 * Converts 2D curves, closed chains and polygons to Open CASCADE geometry on a plane. Carrier
 * picks an exact 2D curve by type, or an interpolated one, and returns with it the parameters of
 * the curve's ends. ChainWire joins these carriers through shared vertices, and PolygonFaces
 * groups the resulting wires into faces, relying on each outer loop coming before its holes.
 * Failures travel upward as null curves, null wires and finally an empty list of faces, so a
 * polygon is never converted in part.
 */
#include "kora/body/occ/PlanarFace.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kora/body/occ/Convert.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

namespace kora {
namespace {

gp_Pnt2d P2(const CVec2d& p) { return gp_Pnt2d(p.x, p.y); }

// A 2D carrier and the parameters of the curve's ends on it.
struct CCarrier {
  Handle(Geom2d_Curve) curve;
  double first = 0;
  double last = 0;
};

// Interpolates 65 points taken at equal parameter steps, with the curve's own t values as the
// spline's parameters, so StartT and EndT can be returned unchanged. A failed interpolation gives
// a null curve.
CCarrier Interpolated(const CCurve2d& c) {
  const int n = 64;
  Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n + 1);
  Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = c.StartT() + (c.EndT() - c.StartT()) * i / n;
    points->SetValue(i + 1, P2(c.GetPoint(t)));
    params->SetValue(i + 1, t);
  }
  Geom2dAPI_Interpolate interpolate(points, params, false, Precision::Confusion());
  interpolate.Perform();
  if (!interpolate.IsDone()) return {};
  return {Handle(Geom2d_Curve)(interpolate.Curve()), c.StartT(), c.EndT()};
}

// Rebuilds the spline from its flat knot list, which Open CASCADE wants as distinct knots with
// multiplicities. With degree 3 and 5 poles, the knots 0,0,0,0,1,2,2,2,2 become 0,1,2 with
// multiplicities 4,1,4. Knot values are not rescaled, so the curve's parameters stay valid on the
// result.
CCarrier Nurbs(const CNurbsCurve2d& c) {
  const std::vector<double>& knots = c.Knots();
  const int p = c.Degree();
  const int n = static_cast<int>(c.ControlPoints().size());
  // A spline is defined between knots[p] and knots[n], in the example above from 0 to 2. A curve
  // that reaches past either is sampled through GetPoint instead. Validity is tested first because
  // the other tests index the knots.
  if (!c.IsValid() || c.StartT() < knots[p] || c.EndT() > knots[n]) return Interpolated(c);
  std::vector<double> unique;
  std::vector<int> mults;
  for (double k : knots) {
    // Knots merge only when exactly equal; values that differ in the last bit stay separate knots.
    if (!unique.empty() && k == unique.back()) {
      ++mults.back();
    } else {
      unique.push_back(k);
      mults.push_back(1);
    }
  }
  TColgp_Array1OfPnt2d poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  for (int i = 0; i < n; ++i) {
    poles.SetValue(i + 1, P2(c.ControlPoints()[i]));
    weights.SetValue(i + 1, c.Weights()[i]);
  }
  TColStd_Array1OfReal k(1, static_cast<int>(unique.size()));
  TColStd_Array1OfInteger m(1, static_cast<int>(unique.size()));
  for (size_t i = 0; i < unique.size(); ++i) {
    k.SetValue(static_cast<int>(i) + 1, unique[i]);
    m.SetValue(static_cast<int>(i) + 1, mults[i]);
  }
  Handle(Geom2d_BSplineCurve) spline = new Geom2d_BSplineCurve(poles, weights, k, m, p);
  return {spline, c.StartT(), c.EndT()};
}

CCarrier Carrier(const CCurve2d& c) {
  switch (c.Type()) {
    case CCurve2d::kLine: {
      const auto& line = static_cast<const CLine2d&>(c);
      return {new Geom2d_Line(P2(line.Pos()), gp_Dir2d(line.Dir().x, line.Dir().y)), c.StartT(), c.EndT()};
    }
    case CCurve2d::kArc: {
      const auto& arc = static_cast<const CArc2d&>(c);
      // Angle a = s·t/R; the carrier turns with the arc, so its parameter is t/R.
      const gp_Ax22d axes(P2(arc.Center()), gp_Dir2d(1, 0), gp_Dir2d(0, arc.ClockSign() > 0 ? 1 : -1));
      // Dividing by the radius turns t into an angle: with R = 2, a curve from 0 to π covers 0 to
      // π/2 on the circle.
      return {new Geom2d_Circle(axes, arc.Radius()), c.StartT() / arc.Radius(), c.EndT() / arc.Radius()};
    }
    case CCurve2d::kEllipse: {
      const auto& e = static_cast<const CEllipse2d&>(c);
      const double s = e.ClockSign() > 0 ? 1 : -1;
      const double m = e.MajorRadius();
      // θ = s·t/M on C + A·r1·cos θ + A⊥·r2·sin θ; the carrier's major axis
      // is A or A⊥, whichever radius is larger.
      CVec2d x = e.Axis(), y = e.Axis().Perp() * s;
      double shift = 0;
      // Geom2d_Ellipse needs its major radius to be the larger one, so the axes swap here and the
      // shift moves the parameter by a quarter turn to compensate. Check with s = 1 and t = 0: the
      // parameter is -π/2, where the cosine is 0 and the sine -1, so the point is C + A·r1, the
      // same as at θ = 0.
      if (e.Radius2() > e.Radius1()) {
        x = e.Axis().Perp();
        y = e.Axis() * -s;
        shift = -s * kHalfPi;
      }
      const gp_Ax22d axes(P2(e.Center()), gp_Dir2d(x.x, x.y), gp_Dir2d(y.x, y.y));
      const double minor = std::min(e.Radius1(), e.Radius2());
      return {new Geom2d_Ellipse(axes, m, minor), c.StartT() / m + shift, c.EndT() / m + shift};
    }
    case CCurve2d::kNurbs:
      return Nurbs(static_cast<const CNurbsCurve2d&>(c));
    default:
      return Interpolated(c);
  }
}

TopoDS_Vertex Vertex(const Handle(Geom_Plane)& plane, const CVec2d& p, double tolerance) {
  TopoDS_Vertex v;
  // The tolerance never drops below Precision::Confusion(), even where the curves meet exactly and
  // the gap is 0.
  BRep_Builder().MakeVertex(v, plane->Value(p.x, p.y), std::max(tolerance, Precision::Confusion()));
  return v;
}

}  // namespace

Handle(Geom2d_Curve) Carrier2d(const CCurve2d& curve, double& first, double& last) {
  const CCarrier carrier = Carrier(curve);
  first = carrier.first;
  last = carrier.last;
  return carrier.curve;
}

Handle(Geom_Plane) FramePlane(const CCoord3d& frame) {
  if (!IsUsablePoint(frame.O) || !IsUsableDirection(frame.X) || !IsUsableDirection(frame.Y)) return nullptr;
  const CVec3d x = frame.X.Normalized(), y = frame.Y.Normalized();
  // The lengths must be 1 because plane parameters are distances along unit axes: with an X of
  // length 2, the point (1, 0) would land 1 from O instead of 2.
  if (std::fabs(x.Dot(y)) > 1e-9 || std::fabs(frame.X.Length() - 1) > 1e-9 || std::fabs(frame.Y.Length() - 1) > 1e-9)
    return nullptr;
  // The normal is X × Y, not a Z read from the frame, which makes the plane's second axis come out
  // as Y.
  return new Geom_Plane(gp_Ax3(ToPnt(frame.O), gp_Dir(ToVec(x.Cross(y))), gp_Dir(ToVec(x))));
}

TopoDS_Wire ChainWire(const CCoedgeList& chain, const Handle(Geom_Plane)& plane) {
  std::vector<const CCurve2d*> curves;
  for (int i = 0; i < chain.CoedgeCount(); ++i) {
    const CCurve2d* c = chain.GetCurve(i);
    if (!c || !c->IsValid()) return {};
    if (c->Length() > g_DistEpsilon) curves.push_back(c);
  }
  if (curves.empty()) return {};
  // One vertex where each curve meets the next, shared by both edges, with a
  // tolerance wide enough for the gap between them.
  const size_t n = curves.size();
  std::vector<TopoDS_Vertex> vertices(n);
  for (size_t i = 0; i < n; ++i) {
    // Adding n - 1 wraps the index, so curve 0 is paired with the last one. A single closed curve
    // is its own predecessor and gets one vertex for both ends.
    const CVec2d start = curves[i]->StartPoint(), previousEnd = curves[(i + n - 1) % n]->EndPoint();
    // This must come before the gap test, since a NaN gap would compare as not greater than the
    // limit and pass.
    if (!start.IsFinite() || !previousEnd.IsFinite()) return {};
    const double gap = start.Distance(previousEnd);
    if (gap > kMaxWireGap) return {};
    vertices[i] = Vertex(plane, (start + previousEnd) * 0.5, gap);
  }
  BRepBuilderAPI_MakeWire wire;
  for (size_t i = 0; i < n; ++i) {
    if (curves[i]->Type() == CCurve2d::kLine) {
      // A straight edge needs no carrier of its own: the face's plane gives it one.
      BRepBuilderAPI_MakeEdge edge(vertices[i], vertices[(i + 1) % n]);
      if (!edge.IsDone()) return {};
      wire.Add(edge.Edge());
      if (!wire.IsDone()) return {};
      continue;
    }
    const CCarrier carrier = Carrier(*curves[i]);
    if (carrier.curve.IsNull()) return {};
    BRepBuilderAPI_MakeEdge edge(carrier.curve, plane, vertices[i], vertices[(i + 1) % n], carrier.first,
                                 carrier.last);
    if (!edge.IsDone()) return {};
    TopoDS_Edge e = edge.Edge();
    // The carrier gives the edge only a curve in the plane's parameters; this adds the matching 3D
    // curve.
    BRepLib::BuildCurves3d(e);
    wire.Add(e);
    if (!wire.IsDone()) return {};
  }
  return wire.Wire();
}

std::vector<TopoDS_Face> PolygonFaces(const CPolygon& polygon, const Handle(Geom_Plane)& plane, bool fullCheck) {
  std::vector<TopoDS_Face> faces;
  if (plane.IsNull() || polygon.IsEmpty()) return faces;
  const unsigned checks = fullCheck ? CPolygon::kStandardChecks : CPolygon::kCheckClosed | CPolygon::kCheckConnected;
  if (!polygon.IsValid(checks)) return faces;
  const CBox2d box = polygon.Box();
  // Corners of the box stand in for the whole polygon, so oversized or non-finite coordinates are
  // refused before any geometry is built.
  if (!IsUsablePoint({box.min.x, box.min.y, 0}) || !IsUsablePoint({box.max.x, box.max.y, 0})) return faces;
  std::unique_ptr<BRepBuilderAPI_MakeFace> face;
  // Moves the face under construction to the result. It succeeds when there is none, which is the
  // case at the first loop.
  auto flush = [&] {
    if (!face) return true;
    if (!face->IsDone()) return false;
    faces.push_back(face->Face());
    face.reset();
    return true;
  };
  for (int i = 0; i < polygon.LoopCount(); ++i) {
    const CLoop* loop = polygon.GetLoop(i);
    const int sign = loop->ClockSign();
    // A loop without a turning sense can be neither outer loop nor hole, so the whole polygon is
    // refused.
    if (sign == 0) return {};
    TopoDS_Wire wire = ChainWire(*loop, plane);
    if (wire.IsNull()) return {};
    // Loop signs +, -, -, + give two faces, the first with two holes. A clockwise loop opens a
    // face only as the first loop, since from then on a face is always pending.
    if (sign > 0 || !face) {
      if (!flush()) return {};
      if (sign < 0) wire.Reverse();
      face = std::make_unique<BRepBuilderAPI_MakeFace>(plane, wire, true);
    } else {
      // Holes run clockwise, which is the orientation a face's inner wire needs.
      face->Add(wire);
    }
  }
  // The last face has no following outer loop to push it out.
  if (!flush()) return {};
  return faces;
}

}  // namespace kora
