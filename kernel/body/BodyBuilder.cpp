/*
 * Builds new bodies from a planar face, a sphere or cone description, or a cut by a plane, and
 * answers which solids a body holds and where a point lies relative to it. The makers follow one
 * path: refuse unusable arguments through Failed, run Open CASCADE inside Guarded, wrap the shape
 * in a body, then check that body before handing it over. The extrusion, sphere and cone end in
 * Checked; the split has its own ending, because an empty half is a proper answer there. Bodies
 * are returned as raw pointers that the caller owns, with null for failure.
 */
#include "kora/body/BodyBuilder.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "kora/body/Body.h"
#include "kora/body/Face.h"
#include "kora/body/PrimitiveBody.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"

namespace kora {

namespace {
const char* const kUnusableFrame = "no frame for the axis";
}  // namespace

GBodyBuilder::GBodyBuilder(bool checkInput, bool checkResult) : m_checkInput(checkInput), m_checkResult(checkResult) {}

// Takes over the body: it comes back unchanged when it passes and is deleted when it does not, so
// callers must not touch their pointer afterwards. Null passes through without a second report.
// Emptiness is tested even with m_checkResult off, and just the first failure found is reported.
CBody* GBodyBuilder::Checked(const char* name, CBody* body, bool fullCheck) const {
  if (!body) return nullptr;
  const char* failed = nullptr;
  if (fullCheck && !body->IsValid(CBody::kFullCheck))
    failed = "the result fails the full check";
  else if (body->IsEmpty())
    failed = "the result is empty";
  else if (m_checkResult && !body->IsValid(CBody::kStructuralCheck))
    failed = "the result fails the structural check";
  if (!failed) return body;
  ReportError(name, "%s", failed);
  delete body;
  return nullptr;
}

CBody* GBodyBuilder::ExtrudePlanarFace(const CFace* face, const CVec3d& direction, double distance) const {
  const char* const name = "GBodyBuilder::ExtrudePlanarFace";
  if (!face || !face->IsPlane()) return Failed(name, "face missing or not planar", nullptr);
  // The negated comparison refuses NaN as well as a distance too close to zero. A negative
  // distance is allowed.
  if (!IsUsableDirection(direction) || !std::isfinite(distance) || !(std::fabs(distance) > g_DistEpsilon) ||
      std::fabs(distance) > kMaxCoordinate)
    return Failed(name, "direction or distance unusable", nullptr);
  // The length of direction does not matter, its sense and the sign of distance do: (0, 0, 2) with
  // −3 gives (0, 0, −3). The dot product tested next is the sine of the angle between this vector
  // and the face, 0.5 at 30 degrees and 0 in the plane.
  const CVec3d vector = direction.Normalized() * distance;
  // A vector in the face's plane gives a "valid" solid without volume.
  if (std::fabs(vector.Normalized().Dot(face->Normal())) < std::sin(g_AngleEpsilon))
    return Failed(name, "direction in the face's plane", nullptr);
  const TopoDS_Shape shape = Guarded(name, [&] {
    BRepPrimAPI_MakePrism prism(CFaceAccess::Get(*face), ToVec(vector), true);
    // An unfinished prism becomes a null shape, which NewBrepBody turns into a null body and
    // Checked passes on.
    return prism.IsDone() ? prism.Shape() : TopoDS_Shape();
  });
  return Checked(name, NewBrepBody(shape));
}

CBody* GBodyBuilder::SphereBody(const CVec3d& centre, const CVec3d& axis, double radius) const {
  // Open CASCADE makes a "valid" solid of a zero radius.
  const char* const name = "GBodyBuilder::SphereBody";
  if (!IsUsablePoint(centre) || !IsUsableDirection(axis) || !(radius > g_DistEpsilon) || radius > kMaxCoordinate)
    return Failed(name, "centre, axis or radius unusable", nullptr);
  const CCoord3d frame = CCoord3d::FromNormal(centre, axis);
  gp_Ax2 ax;
  if (!ToAx2(frame, ax)) return Failed(name, kUnusableFrame, nullptr);
  const TopoDS_Shape shape = Guarded(name, [&] { return BRepPrimAPI_MakeSphere(ax, radius).Shape(); });
  // Tested before the body is allocated, so there is nothing to free on this way out.
  if (shape.IsNull()) return nullptr;
  // The body records the frame and sizes it was made from; the two zeros stand where ConeBody
  // passes its top radius and height. The B-rep is attached separately on the next line and must
  // be there before Checked looks at it.
  auto* body = new CPrimitiveBody(CPrimitiveBody::kSphere, frame, radius, 0, 0);
  CBodyAccess::Set(*body, shape);
  return Checked(name, body);
}

CBody* GBodyBuilder::ConeBody(const CVec3d& baseCentre, const CVec3d& topCentre, double radius,
                              double topRadius) const {
  const char* const name = "GBodyBuilder::ConeBody";
  if (!IsUsablePoint(baseCentre) || !IsUsablePoint(topCentre) || !(radius > g_DistEpsilon) ||
      radius > kMaxCoordinate || !(topRadius >= 0) || topRadius > kMaxCoordinate)
    return Failed(name, "centres or radii unusable", nullptr);
  // This one vector gives both the height and the frame's normal, so the frame sits at the base
  // centre and looks towards the top. Its length has to be tested before a frame is made from it.
  const CVec3d axis = topCentre - baseCentre;
  const double height = axis.Length();
  if (!(height > g_DistEpsilon)) return Failed(name, "height no more than g_DistEpsilon", nullptr);
  const CCoord3d frame = CCoord3d::FromNormal(baseCentre, axis);
  gp_Ax2 ax;
  if (!ToAx2(frame, ax)) return Failed(name, kUnusableFrame, nullptr);
  // A top radius equal to the base radius is a cylinder, which the cone
  // maker refuses; nudging it would be wrong, so make it a cone of equal radii.
  const TopoDS_Shape shape = Guarded(name, [&] {
    // A top radius of 0 is allowed and goes to the cone maker, giving a pointed cone; one larger
    // than the base radius widens upwards.
    if (std::fabs(topRadius - radius) <= g_DistEpsilon) return BRepPrimAPI_MakeCylinder(ax, radius, height).Shape();
    return BRepPrimAPI_MakeCone(ax, radius, topRadius, height).Shape();
  });
  if (shape.IsNull()) return nullptr;
  auto* body = new CPrimitiveBody(CPrimitiveBody::kCone, frame, radius, topRadius, height);
  CBodyAccess::Set(*body, shape);
  return Checked(name, body);
}

CBody* GBodyBuilder::SplitPositiveBody(const CBody* body, const CVec3d& point, const CVec3d& normal) const {
  return Split(body, point, normal, true);
}

CBody* GBodyBuilder::SplitNegativeBody(const CBody* body, const CVec3d& point, const CVec3d& normal) const {
  return Split(body, point, normal, false);
}

CBody* GBodyBuilder::Split(const CBody* body, const CVec3d& point, const CVec3d& normal, bool positive) const {
  const char* const name = positive ? "GBodyBuilder::SplitPositiveBody" : "GBodyBuilder::SplitNegativeBody";
  if (!body) return Failed(name, "null body", nullptr);
  if (!IsUsablePoint(point) || !IsUsableDirection(normal)) return Failed(name, "plane unusable", nullptr);
  // Of the makers here, this is the one that takes a body as input, and so the one where
  // m_checkInput matters.
  if (m_checkInput && !body->IsValid(CBody::kStructuralCheck))
    return Failed(name, "the body fails the structural check", nullptr);
  const TopoDS_Shape& shape = CBodyAccess::Get(*body);
  if (shape.IsNull()) return Failed(name, "the body has no shape", nullptr);
  const CVec3d n = normal.Normalized();
  // Splitting by an infinite plane face and sorting the pieces by their
  // centroids is reliable; a half-space Common silently loses the result
  // when the plane touches a curved face.
  const TopoDS_Shape kept = Guarded(name, [&] {
    const gp_Pln plane(ToPnt(point), gp_Dir(ToVec(n)));
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(shape);
    tools.Append(BRepBuilderAPI_MakeFace(plane).Face());
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    // Keeps the splitter from altering the argument, which belongs to a body passed as const.
    splitter.SetNonDestructive(true);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors())
      return Failed(name, "the Open CASCADE split did not finish", TopoDS_Shape());
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    // Just solids are collected; loose faces or edges in the split result are dropped.
    for (TopExp_Explorer it(splitter.Shape(), TopAbs_SOLID); it.More(); it.Next()) {
      GProp_GProps props;
      SolidProperties(it.Current(), props);
      // After the cut no solid straddles the plane, so its centroid tells its side. A box from z =
      // −1 to 3 cut at z = 0 with normal +z gives pieces with centroids at −0.5 and 1.5: the
      // positive call keeps the second, the negative call the first. A value of exactly 0 goes to
      // the negative side.
      const double side = (FromPnt(props.CentreOfMass()) - point).Dot(n);
      if ((side > 0) == positive) builder.Add(compound, it.Current());
    }
    // A compound without pieces is still not a null shape. Where the plane misses the body, one
    // side therefore gets the whole of it and the other an empty body, not a failure.
    return TopoDS_Shape(compound);
  });
  if (kept.IsNull()) return nullptr;
  CBody* result = NewBrepBody(kept);
  // The structural mask includes kCheckNotEmpty, so an empty half has to be let past before the
  // check; Checked would have refused it.
  if (m_checkResult && !result->IsEmpty() && !result->IsValid(CBody::kStructuralCheck)) {
    ReportError(name, "the result fails the structural check");
    delete result;
    return nullptr;
  }
  return result;
}

// Appends to pieces without clearing it and returns the number added, not the vector's size. One
// piece is made per solid as the B-rep stores them, so two solids that merely touch stay two.
int GBodyBuilder::DecomposedIntoConnectedBodys(const CBody* body, std::vector<CRefPtr<CBody>>& pieces) const {
  if (!body) return 0;
  int count = 0;
  for (TopExp_Explorer it(CBodyAccess::Get(*body), TopAbs_SOLID); it.More(); it.Next()) {
    pieces.emplace_back(NewBrepBody(it.Current()));
    ++count;
  }
  return count;
}

// Answers 1 for inside, 2 for on the boundary, 3 for outside, and 0 where the question has no
// answer: no body, an empty one or an unusable point.
int GBodyBuilder::GetPointBodyPosition(const CVec3d& point, const CBody* body, double tolerance) const {
  if (!body || body->IsEmpty() || !IsUsablePoint(point)) return 0;
  // A zero, negative, infinite or NaN tolerance falls back to g_DistEpsilon.
  const double tol = tolerance > 0 && std::isfinite(tolerance) ? tolerance : g_DistEpsilon;
  return Guarded("GBodyBuilder::GetPointBodyPosition", [&] {
    bool inside = false;
    bool any = false;
    for (TopExp_Explorer it(CBodyAccess::Get(*body), TopAbs_SOLID); it.More(); it.Next()) {
      any = true;
      BRepClass3d_SolidClassifier classifier(it.Current(), ToPnt(point), tol);
      switch (classifier.State()) {
        // The boundary outranks the inside, so the search ends here: a point inside one solid and
        // on the skin of another gives 2. Finding it inside does not end the loop, since a later
        // solid may still have it on its boundary.
        case TopAbs_ON: return 2;
        case TopAbs_IN: inside = true; break;
        default: break;
      }
    }
    // A body with faces but no solid has no inside, so the answer is 0 and not 3.
    if (!any) return 0;
    return inside ? 1 : 3;
  });
}

}  // namespace kora
