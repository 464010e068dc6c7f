/*
 * Builds columns whose section changes from bottom to top: four-cornered, circular or elliptical.
 * Each builder first normalises the frame, then checks its sizes, places the lower section in the
 * frame and the upper one at the given height along its Z axis, and joins the two. The circular
 * column comes from a cone, the others from a loft between two sections.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <memory>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/detail/Checks.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/topology/Polygon.h"

namespace kora {
namespace {

CCoord3d Raised(const CCoord3d& frame, double height) {
  CCoord3d top = frame;
  // The frame must already have unit axes: with a Z of length 2, a height of 3 would raise the
  // section by 6.
  top.O = frame.O + frame.Z * height;
  return top;
}

CPolygon* Quadrilateral(const CVec2d corners[4]) {
  for (int i = 0; i < 4; ++i)
    if (!AllFinite({corners[i].x, corners[i].y})) return nullptr;
  // The caller owns the polygon. Null means only that a corner was not finite; area and direction
  // are checked afterwards.
  auto* polygon = new CPolygon();
  polygon->AddLoop(new CLoop(corners, 4, true));
  return polygon;
}

// The ellipse of radii a along the frame's x axis and b along y as a
// rational spline: the unit circle's poles scaled, so that two such
// sections share their parameterisation whichever radius is the larger.
TopoDS_Wire EllipseWire(const CCoord3d& frame, double a, double b) {
  const gp_Ax2 axes(ToPnt(frame.O), gp_Dir(ToVec(frame.Z)), gp_Dir(ToVec(frame.X)));
  Handle(Geom_BSplineCurve) spline = GeomConvert::CurveToBSplineCurve(new Geom_Circle(axes, 1));
  // Moving a pole keeps its weight, and scaling the poles of a rational curve scales the curve
  // itself, so the result is an exact ellipse. With a = 0.5 and b = 0.3, local (1, 1) goes to
  // (0.5, 0.3); the zero z keeps the pole in the section's plane.
  for (int i = 1; i <= spline->NbPoles(); ++i) {
    const CVec3d local = frame.PointToLocal(FromPnt(spline->Pole(i)));
    spline->SetPole(i, ToPnt(frame.PointToWorld(CVec3d(local.x * a, local.y * b, 0))));
  }
  return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(spline)).Edge()).Wire();
}

}  // namespace

CBody* GArchiBodyBuilder::VariantRectangleColunm(const CCoord3d& frame, const CVec2d bottom[4], const CVec2d top[4],
                                                 double height) const {
  const char* const name = "GArchiBodyBuilder::VariantRectangleColunm";
  CCoord3d unit;
  if (!UnitFrame(frame, unit)) return Failed(name, kUnusableFrame, nullptr);
  if (!bottom || !top || !AllFinite({height}) || !Positive(height))
    return Failed(name, "corners missing or height not positive and finite", nullptr);
  std::unique_ptr<CPolygon> lower(Quadrilateral(bottom)), upper(Quadrilateral(top));
  if (!lower || !upper) return Failed(name, "corners not finite", nullptr);
  // Both sections must turn the same way. A clockwise pair is accepted and both loops are reversed
  // together, so the loft gets two counter-clockwise loops.
  const int sense = lower->GetLoop(0)->ClockSign();
  if (sense == 0 || upper->GetLoop(0)->ClockSign() != sense)
    return Failed(name, "sections of no area or running opposite ways", nullptr);
  if (sense < 0) {
    lower->GetLoop(0)->Reverse();
    upper->GetLoop(0)->Reverse();
  }
  // The loft matches the corners round to the least twist, so sections drawn
  // from different corners still make a straight column.
  CBody* body = GBodyBuilder(true, true).FilletBody(unit, lower.get(), Raised(unit, height), upper.get());
  return Finished(name, body);
}

CBody* GArchiBodyBuilder::VariantCircleColumn(const CCoord3d& frame, double bottomRadius, double topRadius,
                                              double height) const {
  const char* const name = "GArchiBodyBuilder::VariantCircleColumn";
  CCoord3d unit;
  if (!UnitFrame(frame, unit)) return Failed(name, kUnusableFrame, nullptr);
  if (!AllFinite({bottomRadius, topRadius, height}) || !Positive(height) || bottomRadius < 0 || topRadius < 0)
    return Failed(name, "a radius negative or height not positive and finite", nullptr);
  // Radii within the distance tolerance count as a point. The ends are swapped only when the
  // bottom is such a point: bottom 0 and top 0.5 is built from the apex downwards, radius 0.5 to
  // 0, and still stands in the same place.
  const CVec3d base = unit.O, apex = unit.O + unit.Z * height;
  const GBodyBuilder builder(true, true);
  // The cone builder wants its wide end first.
  CBody* body = Positive(bottomRadius) ? builder.ConeBody(base, apex, bottomRadius, Positive(topRadius) ? topRadius : 0)
                                       : builder.ConeBody(apex, base, topRadius, 0);
  return Finished(name, body);
}

CBody* GArchiBodyBuilder::VariantEllipseColumn(const CCoord3d& frame, double bottomMajor, double bottomMinor,
                                               double topMajor, double topMinor, double height) const {
  const char* const name = "GArchiBodyBuilder::VariantEllipseColumn";
  CCoord3d unit;
  if (!UnitFrame(frame, unit)) return Failed(name, kUnusableFrame, nullptr);
  // Unlike the circular column, no end may shrink to a point here: all four radii must exceed the
  // distance tolerance.
  for (double v : {bottomMajor, bottomMinor, topMajor, topMinor, height})
    if (!AllFinite({v}) || !Positive(v)) return Failed(name, "a radius or the height not positive and finite", nullptr);
  const TopoDS_Shape shape = Guarded(name, [&] {
    // The flags ask for a solid rather than a shell, and for ruled sides, straight from one
    // section to the other.
    BRepOffsetAPI_ThruSections loft(true, true);
    loft.AddWire(EllipseWire(unit, bottomMajor, bottomMinor));
    loft.AddWire(EllipseWire(Raised(unit, height), topMajor, topMinor));
    loft.Build();
    if (!loft.IsDone()) return TopoDS_Shape();
    TopoDS_Shape solid = loft.Shape();
    // A negative volume means the faces point inward, so the solid is turned inside out.
    if (ShapeVolume(solid) < 0) solid.Reverse();
    return solid;
  });
  return Finished(name, NewBrepBody(shape));
}

}  // namespace kora
