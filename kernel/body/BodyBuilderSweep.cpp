/*
 * Moves a section along a path or a spiral to make a solid. Both builders check their input, place
 * the section in a plane at the start of a spine wire, and let SweepSection run the loops through
 * Open CASCADE's pipe, one at a time, before cutting the holes. A path of one straight curve, or
 * of one arc square to up, avoids the pipe and becomes a prism or a revolution. The section's
 * plane must be set from the spine's start, because the pipe takes the profile where it lies.
 * Results end in Checked with the full check on.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax3.hxx>

#include <cmath>

#include "kora/body/BodyBuilder.h"
#include "kora/body/TopoTrack.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/PathWire.h"
#include "kora/body/occ/PlanarFace.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/PlaneCurve3d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora {
namespace {

// How the section's frame follows the path.
struct CSweepMode {
  bool fixedUp = true;  // otherwise the corrected Frenet frame
  // Read only when fixedUp is set.
  gp_Dir up;
  // Needed for paths with corners; a spiral's spine is a single edge and leaves it off.
  bool mitred = false;
};

// Sweeps one closed wire into a solid, or gives a null shape when the pipe or its closing fails.
// The profile must already stand at the start of the spine.
TopoDS_Shape SweepWire(const TopoDS_Wire& spine, const TopoDS_Wire& profile, const CSweepMode& mode) {
  BRepOffsetAPI_MakePipeShell pipe(spine);
  if (mode.fixedUp) {
    // A fixed direction keeps the profile's relation to up constant, so it does not roll as the
    // path climbs or turns.
    pipe.SetMode(mode.up);
  } else {
    // False selects the corrected Frenet frame; true would select the plain one, which can flip
    // where the curvature changes side.
    pipe.SetMode(false);
  }
  // Without mitres a kinked path gives an invalid solid.
  if (mode.mitred) pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);
  // The two flags turn off moving the profile into contact with the spine and rotating it square
  // to the spine, so the placement made by the caller is kept.
  pipe.Add(profile, false, false);
  pipe.Build();
  // The pipe builds a shell first; MakeSolid caps its ends and can fail even when the shell is
  // done.
  if (!pipe.IsDone() || !pipe.MakeSolid()) return {};
  TopoDS_Shape solid = pipe.Shape();
  if (ShapeVolume(solid) < 0) solid.Reverse();
  return solid;
}

// Each loop of the section swept on its own; holes are then cut from the
// outer loops' solids.
TopoDS_Shape SweepSection(const CPolygon& section, const Handle(Geom_Plane)& plane, const TopoDS_Wire& spine,
                          const CSweepMode& mode) {
  // The two groups are gathered separately and cut once at the end, so the order of holes and
  // outer loops in the section does not matter.
  TopoDS_Shape outer, holes;
  for (int i = 0; i < section.LoopCount(); ++i) {
    const CLoop* loop = section.GetLoop(i);
    const TopoDS_Wire wire = ChainWire(*loop, plane);
    if (wire.IsNull()) return {};
    const TopoDS_Shape solid = SweepWire(spine, wire, mode);
    if (solid.IsNull()) return {};
    // The first loop counts as outer whichever way it runs; later ones go by the sign of their
    // turning.
    TopoDS_Shape& into = loop->ClockSign() > 0 || i == 0 ? outer : holes;
    // The first solid of a group is taken as it is, since there is nothing yet to fuse it with.
    if (into.IsNull()) {
      into = solid;
      continue;
    }
    BRepAlgoAPI_Fuse fuse(into, solid);
    if (!fuse.IsDone() || fuse.HasErrors()) return {};
    into = fuse.Shape();
  }
  if (holes.IsNull()) return outer;
  BRepAlgoAPI_Cut cut(outer, holes);
  if (!cut.IsDone() || cut.HasErrors()) return {};
  return cut.Shape();
}

TopoDS_Shape Compound(const std::vector<TopoDS_Shape>& shapes) {
  // A single solid is returned bare, so that a compound appears only where the section gave
  // several faces.
  if (shapes.size() == 1) return shapes[0];
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& s : shapes) builder.Add(compound, s);
  return compound;
}

// A path of one straight curve moves the section without turning it: a prism.
bool IsStraight(const CCurve3d& c) {
  if (dynamic_cast<const CLine3d*>(&c)) return true;
  const auto* placed = dynamic_cast<const CPlaneCurve3d*>(&c);
  return placed && placed->Curve() && placed->Curve()->Type() == CCurve2d::kLine;
}

// The arc of a path of one placed arc whose plane is square to the up
// vector: sweeping along it with the section upright turns the section about
// the arc's axis. Null otherwise.
const CArc2d* UprightArc(const CCurve3d& c, const CVec3d& up) {
  const auto* placed = dynamic_cast<const CPlaneCurve3d*>(&c);
  if (!placed || !placed->Curve() || placed->Curve()->Type() != CCurve2d::kArc) return nullptr;
  const CVec3d x = placed->XAxis(), y = placed->YAxis();
  // The axes must be unit and square to each other. Otherwise the placed arc would be stretched or
  // skewed in space, and no rotation about an axis would follow it.
  if (std::fabs(x.Length() - 1) > 1e-9 || std::fabs(y.Length() - 1) > 1e-9 || std::fabs(x.Dot(y)) > 1e-9)
    return nullptr;
  // With unit vectors the length of this cross product is the sine of the angle between the arc's
  // normal and up. It is small for both parallel and opposite normals, so arcs seen from either
  // side pass.
  if (x.Cross(y).Cross(up.Normalized()).Length() > std::sin(g_AngleEpsilon)) return nullptr;
  return static_cast<const CArc2d*>(placed->Curve());
}

// Whether the section stays short of the centre of every arc of the path
// that turns about the up vector: past it the sweep crosses itself, which
// Open CASCADE reports as done.
bool ClearsArcCentres(const CPolygon& section, const std::vector<CCurve3d*>& path, const CVec3d& up) {
  const CBox2d box = section.Box();
  for (const CCurve3d* c : path) {
    const CArc2d* arc = c ? UprightArc(*c, up) : nullptr;
    if (!arc) continue;
    const auto& placed = static_cast<const CPlaneCurve3d&>(*c);
    // Section x points to the left of the path, into the arc when it turns left about up.
    const bool turnsLeft = arc->ClockSign() * placed.XAxis().Cross(placed.YAxis()).Dot(up) > 0;
    // The reach is the section's extent towards the arc's centre. For a section from x = -2 to 5
    // on an arc of radius 4, a left turn gives 5 and is refused, while a right turn gives 2 and
    // passes.
    const double reach = turnsLeft ? box.max.x : -box.min.x;
    // A reach equal to the radius is still accepted, as a revolution can take a section that
    // touches its axis.
    if (reach > arc->Radius() + g_DistEpsilon) return false;
  }
  return true;
}

bool UsableSection(const CPolygon* section, bool fullCheck) {
  if (!section || section->IsEmpty()) return false;
  return section->IsValid(fullCheck ? CPolygon::kStandardChecks : CPolygon::kCheckClosed | CPolygon::kCheckConnected);
}

// The spiral's spine: exact on a cylinder when the radius stays, otherwise
// interpolated through points every 1/32 turn.
TopoDS_Wire SpiralSpine(const CCoord3d& frame, double r0, double r1, double angle, double rise, double sign) {
  // The frame's X is the zero angle, so the spine starts at O + r0·X, just where SpiralBody places
  // the section.
  const gp_Ax3 axes(ToPnt(frame.O), gp_Dir(ToVec(frame.Z)), gp_Dir(ToVec(frame.X)));
  TopoDS_Edge edge;
  if (std::fabs(r1 - r0) <= g_DistEpsilon) {
    Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(axes, r0);
    // On the cylinder's surface, with angle and height as coordinates, a helix is a straight line.
    // The direction is normalised, so the length must be the hypotenuse: angle 3 and rise 4 give
    // direction (0.6, 0.8) and length 5, ending at (3, 4).
    const gp_Dir2d direction(sign * angle, rise);
    const double length = std::hypot(angle, rise);
    BRepBuilderAPI_MakeEdge maker(new Geom2d_Line(gp_Pnt2d(0, 0), direction), cylinder, 0, length);
    if (!maker.IsDone()) return {};
    edge = maker.Edge();
    // The edge lies on the cylinder only as a 2D line until its space curve is built.
    BRepLib::BuildCurves3d(edge);
  } else {
    // Two turns give 64 spans; a quarter turn would give 8 and is raised to 16, so short spirals
    // keep enough points for their shape.
    const int n = std::max(16, static_cast<int>(std::ceil(angle / (kTwoPi / 32))));
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n + 1);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n + 1);
    for (int i = 0; i <= n; ++i) {
      // Angle, radius and height all grow linearly with f, and sign reverses the angle alone.
      const double f = static_cast<double>(i) / n, a = sign * angle * f, r = r0 + (r1 - r0) * f;
      const CVec3d p = frame.O + frame.X * (r * std::cos(a)) + frame.Y * (r * std::sin(a)) + frame.Z * (rise * f);
      points->SetValue(i + 1, ToPnt(p));
      // The parameter uses the angle without its sign, because interpolation needs strictly rising
      // parameters for a reversed spiral as well.
      params->SetValue(i + 1, angle * f);
    }
    GeomAPI_Interpolate interpolate(points, params, false, Precision::Confusion());
    interpolate.Perform();
    if (!interpolate.IsDone()) return {};
    BRepBuilderAPI_MakeEdge maker(Handle(Geom_Curve)(interpolate.Curve()));
    if (!maker.IsDone()) return {};
    edge = maker.Edge();
  }
  return BRepBuilderAPI_MakeWire(edge).Wire();
}

const char* const kUnusableSection = "section missing, empty or failing its checks";

}  // namespace

CBody* GBodyBuilder::SweepBody(CPolygon* section, const std::vector<CCurve3d*>& path, const CVec3d& up, int sweepType,
                               CTopoTrack* track) const {
  if (track) track->Clear();
  const char* const name = "GBodyBuilder::SweepBody";
  if (!UsableSection(section, m_checkInput)) return Failed(name, kUnusableSection, nullptr);
  if (!IsUsableDirection(up)) return Failed(name, "up direction unusable", nullptr);
  if (sweepType != 0 && sweepType != 1) return Failed(name, "unknown sweep type", nullptr);
  const TopoDS_Shape shape = Guarded(name, [&] {
    if (!ClearsArcCentres(*section, path, up))
      return Failed(name, "the section reaches past the centre of a path arc", TopoDS_Shape());
    const CPathWire spine = PathWire(path);
    if (spine.wire.IsNull()) return Failed(name, "the path is not one chain of sound curves", TopoDS_Shape());
    const CVec3d u = up.Normalized();
    // For a path along (1, 0, 0) with up (0, 0, 1) this gives (0, 1, 0), the left side. Normalize
    // returns the length before scaling, here the sine of the angle to up; near zero there is no
    // sideways direction to place the section by.
    CVec3d x = u.Cross(spine.startTangent);
    if (x.Normalize() < std::sin(g_AngleEpsilon)) return Failed(name, "the path starts along up", TopoDS_Shape());
    CCoord3d frame;
    frame.O = spine.start;
    frame.X = x;
    frame.Y = u;
    frame.Z = x.Cross(u);
    const Handle(Geom_Plane) plane = FramePlane(frame);
    // Prisms and revolutions are exact and, unlike the pipe, take sections
    // that reach an arc's centre.
    if (path.size() == 1 && (IsStraight(*path[0]) || (sweepType == 0 && UprightArc(*path[0], u)))) {
      // A section can give several faces, and each becomes a solid of its own.
      const std::vector<TopoDS_Face> faces = PolygonFaces(*section, plane, m_checkInput);
      if (faces.empty()) return TopoDS_Shape();
      std::vector<TopoDS_Shape> solids;
      if (IsStraight(*path[0])) {
        // A straight path is fully described by the vector between its ends, whichever sweep type
        // was asked for.
        const gp_Vec vector = ToVec(path[0]->EndPoint() - path[0]->StartPoint());
        for (const TopoDS_Face& face : faces) solids.push_back(BRepPrimAPI_MakePrism(face, vector, true).Shape());
        return Compound(solids);
      }
      // Not being straight, the curve got here through the UprightArc half of the condition above,
      // so the pointer is not null.
      const CArc2d& arc = *UprightArc(*path[0], u);
      const auto& placed = static_cast<const CPlaneCurve3d&>(*path[0]);
      const CVec3d centre = placed.ToSpace(arc.Center());
      const CVec3d outward = (spine.start - centre).Normalized();
      // Taking the axis as outward × tangent makes a positive turn start off along the path:
      // outward (1, 0, 0) and tangent (0, 1, 0) give the z axis. The arc's own normal could point
      // the other way.
      const gp_Ax1 axis(ToPnt(centre), gp_Dir(ToVec(outward.Cross(spine.startTangent))));
      for (const TopoDS_Face& face : faces)
        solids.push_back(BRepPrimAPI_MakeRevol(face, axis, arc.SweepAngle(), true).Shape());
      return Compound(solids);
    }
    CSweepMode mode;
    mode.fixedUp = sweepType == 0;
    mode.up = gp_Dir(ToVec(u));
    mode.mitred = spine.kinked;
    return SweepSection(*section, plane, spine.wire, mode);
  });
  return Checked(name, NewBrepBody(shape), true);
}

CBody* GBodyBuilder::SpiralBody(CPolygon* section, const CCoord3d& frame, double r0, double r1, double sweepAngle,
                                double rise, bool reversed, CTopoTrack* track) const {
  if (track) track->Clear();
  const char* const name = "GBodyBuilder::SpiralBody";
  if (!UsableSection(section, m_checkInput)) return Failed(name, kUnusableSection, nullptr);
  if (!IsOrthonormalFrame(frame)) return Failed(name, "frame not orthonormal", nullptr);
  // Checked before the comparisons below, so that they work on finite numbers.
  for (double v : {r0, r1, sweepAngle, rise})
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return Failed(name, "a size not finite or huge", nullptr);
  if (!(sweepAngle > 0) || r0 < 0 || r1 < 0) return Failed(name, "sweep angle or a radius not positive", nullptr);
  // The box's left edge is held against the axis and its height against the pitch. With radii 5
  // and 3, a left edge at -2.5 clears the axis by 0.5. Two turns rising 6 have a pitch of 3, so a
  // section 2.5 tall passes and one 3 tall is refused.
  const CBox2d box = section->Box();
  if (!(std::min(r0, r1) + box.min.x > g_DistEpsilon)) return Failed(name, "the section reaches the axis", nullptr);
  // Turns past a full one must clear each other: the section stays below the pitch.
  if (sweepAngle > kTwoPi - g_AngleEpsilon && !(std::fabs(rise) * kTwoPi / sweepAngle > box.max.y - box.min.y))
    return Failed(name, "the turns overlap: the section is taller than the pitch", nullptr);
  // The axes are scaled to unit length so that the radii and the rise keep their sizes in space.
  CCoord3d axes;
  axes.O = frame.O;
  axes.X = frame.X.Normalized();
  axes.Y = frame.Y.Normalized();
  axes.Z = frame.Z.Normalized();
  const TopoDS_Shape shape = Guarded(name, [&] {
    const double sign = reversed ? -1 : 1;
    const TopoDS_Wire spine = SpiralSpine(axes, r0, r1, sweepAngle, rise, sign);
    if (spine.IsNull()) return TopoDS_Shape();
    CCoord3d sectionFrame;
    // The section's origin sits on the start of the spine, r0 out from the axis; its y runs along
    // the spiral's axis.
    sectionFrame.O = axes.O + axes.X * r0;
    sectionFrame.X = axes.X;
    sectionFrame.Y = axes.Z;
    sectionFrame.Z = axes.X.Cross(axes.Z);
    // The mode keeps its defaults otherwise: a fixed up along the axis, which holds the section
    // upright as it turns, and no mitres.
    CSweepMode mode;
    mode.up = gp_Dir(ToVec(axes.Z));
    return SweepSection(*section, FramePlane(sectionFrame), spine, mode);
  });
  return Checked(name, NewBrepBody(shape), true);
}

}  // namespace kora
