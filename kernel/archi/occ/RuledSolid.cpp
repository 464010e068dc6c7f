/*
 * Turns edge curves given as functions into a closed solid: curves are sampled, pairs of them are
 * ruled into faces, flat ends are added, and the faces are sewn. Failure travels as a null value:
 * a null curve gives a null face, and a null face makes the sewing return a null shape, so a
 * caller can test the end result alone.
 */
#include "kora/archi/occ/RuledSolid.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "kora/body/occ/Convert.h"

namespace kora {

Handle(Geom_Curve) SampledCurve(const std::function<CVec3d(double)>& point, bool straight, int intervals) {
  if (straight) {
    const gp_Pnt a = ToPnt(point(0)), b = ToPnt(point(1));
    // Coincident ends give no direction for a segment.
    if (a.Distance(b) <= Precision::Confusion()) return nullptr;
    GC_MakeSegment segment(a, b);
    if (!segment.IsDone()) return nullptr;
    return Handle(Geom_Curve)(segment.Value());
  }
  // Open CASCADE arrays count from 1 here, so sample i goes to slot i + 1; 4 intervals need 5
  // points, at u = 0, 0.25, 0.5, 0.75 and 1.
  Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, intervals + 1);
  Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, intervals + 1);
  for (int i = 0; i <= intervals; ++i) {
    const double u = static_cast<double>(i) / intervals;
    points->SetValue(i + 1, ToPnt(point(u)));
    params->SetValue(i + 1, u);
  }
  // The curve is not made periodic, even when its first and last points meet.
  GeomAPI_Interpolate interpolate(points, params, false, Precision::Confusion());
  interpolate.Perform();
  if (!interpolate.IsDone()) return nullptr;
  return Handle(Geom_Curve)(interpolate.Curve());
}

TopoDS_Face RuledFace(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b) {
  if (a.IsNull() || b.IsNull()) return {};
  const TopoDS_Edge ea = BRepBuilderAPI_MakeEdge(a).Edge(), eb = BRepBuilderAPI_MakeEdge(b).Edge();
  return BRepFill::Face(ea, eb);
}

TopoDS_Face PlanarPolygonFace(const std::vector<CVec3d>& points) {
  if (points.size() < 3) return {};
  BRepBuilderAPI_MakePolygon polygon;
  for (const CVec3d& p : points) polygon.Add(ToPnt(p));
  polygon.Close();
  if (!polygon.IsDone()) return {};
  // The second argument accepts only a planar wire, so corners out of plane fail instead of
  // getting a curved face.
  BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
  return face.IsDone() ? face.Face() : TopoDS_Face();
}

TopoDS_Shape SewnSolid(const std::vector<TopoDS_Face>& faces) {
  // Edges of neighbouring faces are joined when they lie within this tolerance of each other.
  BRepBuilderAPI_Sewing sewing(1e-6);
  for (const TopoDS_Face& f : faces) {
    if (f.IsNull()) return {};
    sewing.Add(f);
  }
  sewing.Perform();
  const TopoDS_Shape sewn = sewing.SewedShape();
  TopExp_Explorer shells(sewn, TopAbs_SHELL);
  if (!shells.More()) return {};
  const TopoDS_Shell shell = TopoDS::Shell(shells.Current());
  shells.Next();
  // A second shell means the faces fell into separate pieces, and an open one means a gap remains;
  // neither bounds a single solid.
  if (shells.More() || !BRep_Tool::IsClosed(shell)) return {};
  BRepBuilderAPI_MakeSolid maker(shell);
  if (!maker.IsDone()) return {};
  TopoDS_Shape solid = maker.Solid();
  if (ShapeVolume(solid) < 0) solid.Reverse();
  return solid;
}

}  // namespace kora
