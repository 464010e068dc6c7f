/*
 * Implements a body as an owned handle to one Open CASCADE shape: copying, moving, measuring,
 * checking, merging and listing its parts. The shape may be null, which stands for an empty body,
 * so the methods either test for it first or use calls that accept it. Work that changes the body
 * builds a new shape on the side and assigns it once it is known to be usable, so a failure leaves
 * the old one in place. MergeFaces leans on IsValid to judge both the old and the new shape, and
 * numbers faces in the order GetFaces returns them.
 */
#include "kora/body/Body.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <ostream>

#include "kora/body/TopoTrack.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"

namespace kora {

CBody::CBody(int type) : m_shape(std::make_unique<CBodyShape>()), m_type(type) {}

CBody::CBody(const CBody& other) : CGeometry(other), m_shape(std::make_unique<CBodyShape>()), m_type(other.m_type) {
  // A deep copy, so that meshing or editing one body never shows in the other.
  const TopoDS_Shape& source = other.m_shape->shape;
  // Copying an empty body stops here with a null shape inside a CBodyShape of its own, so m_shape
  // itself can be dereferenced without a test.
  if (source.IsNull()) return;
  // The flags copy the geometry but not the triangulation, so a copy has to be meshed again.
  m_shape->shape = Guarded("CBody::CBody", [&] { return BRepBuilderAPI_Copy(source, true, false).Shape(); });
}

CBody::~CBody() = default;

// Null in gives null out, which lets a builder pass on a failed shape without a test of its own.
// The caller owns the new body.
CBody* NewBrepBody(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return nullptr;
  auto* body = new CBrepBody();
  CBodyAccess::Set(*body, shape);
  return body;
}

bool CBody::Transform(const CMatrix4<double>& m) {
  TopoDS_Shape& shape = m_shape->shape;
  gp_Trsf trsf;
  gp_GTrsf gtrsf;
  // The similarity is tried first because it keeps planes, cylinders and the like as they are; the
  // general map is the fallback, and gtrsf is filled just when that is needed.
  const bool similar = ToTrsf(m, trsf);
  if (!similar && !ToGTrsf(m, gtrsf)) return Failed("CBody::Transform", "the matrix is not an affine map", false);
  if (!shape.IsNull()) {
    const TopoDS_Shape moved = Guarded("CBody::Transform", [&] {
      // The true asks for transformed geometry of its own, not merely a new location on geometry
      // shared with the old shape.
      if (similar) return BRepBuilderAPI_Transform(shape, trsf, true).Shape();
      return BRepBuilderAPI_GTransform(shape, gtrsf, true).Shape();
    });
    if (moved.IsNull()) return false;
    shape = moved;
  }
  // Runs after the B-rep has moved, and for an empty body too. A refusal by the subclass costs the
  // body its type code but is no failure: the B-rep is right, so the answer is still true.
  if (!TransformData(m)) m_type = kBrepBody;
  return true;
}

CBox3d CBody::Box() const {
  return Guarded("CBody::Box", [&] { return ShapeBox(m_shape->shape); });
}

// Faces decide, not a null shape: a compound with nothing in it, such as a split that keeps no
// piece, is empty as well.
bool CBody::IsEmpty() const { return !HasFaces(m_shape->shape); }

namespace {

bool AllWiresClosed(const TopoDS_Shape& shape) {
  for (TopExp_Explorer it(shape, TopAbs_WIRE); it.More(); it.Next())
    if (!BRep_Tool::IsClosed(it.Current())) return false;
  return true;
}

// Unlike the wire test, which passes when there is no wire, this one fails a shape without a
// shell.
bool AllShellsClosed(const TopoDS_Shape& shape) {
  for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next())
    if (!BRep_Tool::IsClosed(it.Current())) return false;
  return TopExp_Explorer(shape, TopAbs_SHELL).More();
}

// An inside-out solid integrates to a negative volume, a unit cube to −1, and so fails. The
// negated comparison also catches NaN, and a shape without solids fails because any stays false.
bool AllSolidsPositive(const TopoDS_Shape& shape) {
  bool any = false;
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
    GProp_GProps props;
    SolidProperties(it.Current(), props);
    if (!(props.Mass() > 0)) return false;
    any = true;
  }
  return any;
}

bool FiniteVertices(const TopoDS_Shape& shape) {
  for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
    if (!IsUsablePoint(FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(it.Current()))))) return false;
  return true;
}

bool OnlySolids(const TopoDS_Shape& shape) {
  // The third argument makes the explorer skip whatever lies under that type, so each search finds
  // strays one level down: faces outside solids, then edges outside faces, then vertices outside
  // edges.
  return !TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More() &&
         !TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More() &&
         !TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_EDGE).More();
}

}  // namespace

bool CBody::IsValid(int checkMask, std::ostream* report) const {
  const TopoDS_Shape& shape = m_shape->shape;
  bool valid = true;
  // Records a failure without stopping, so one call reports all the failed checks of the mask.
  auto fail = [&](const char* what) {
    valid = false;
    if (report) *report << what << '\n';
  };
  const bool ok = Guarded("CBody::IsValid", [&] {
    if ((checkMask & kCheckNotEmpty) && !HasFaces(shape)) fail("the body has no face");
    // A null shape has nothing further to test. Without kCheckNotEmpty in the mask it therefore
    // passes.
    if (shape.IsNull()) return true;
    if ((checkMask & kCheckWires) && !AllWiresClosed(shape)) fail("a wire is open");
    if ((checkMask & kCheckAnalysis) && !BRepCheck_Analyzer(shape).IsValid())
      fail("the topology or geometry analysis fails");
    if ((checkMask & kCheckClosed) && !AllShellsClosed(shape)) fail("a shell is open");
    if ((checkMask & kCheckPositive) && !AllSolidsPositive(shape)) fail("a solid has no positive volume");
    if ((checkMask & kCheckFinite) && !FiniteVertices(shape)) fail("a vertex is not finite");
    if ((checkMask & kCheckSolidsOnly) && !OnlySolids(shape)) fail("a face, edge or vertex lies outside the solids");
    return true;
  });
  // The lambda returns true on both its paths, so false here means that a call inside it broke
  // off; a body that cannot be analysed counts as invalid.
  if (!ok) fail("the analysis failed");
  return valid;
}

double CBody::Volume() const {
  return Guarded("CBody::Volume", [&] { return ShapeVolume(m_shape->shape); });
}

double CBody::SurfaceArea() const {
  return Guarded("CBody::SurfaceArea", [&] {
    if (m_shape->shape.IsNull()) return 0.0;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(m_shape->shape, props);
    // For surface properties the "mass" is the area.
    return props.Mass();
  });
}

int CBody::SolidCount() const {
  int n = 0;
  // Counts occurrences, so a solid held twice in a compound counts twice, while FaceCount goes
  // through a map and counts a face shared by two solids once.
  for (TopExp_Explorer it(m_shape->shape, TopAbs_SOLID); it.More(); it.Next()) ++n;
  return n;
}

int CBody::FaceCount() const {
  if (m_shape->shape.IsNull()) return 0;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(m_shape->shape, TopAbs_FACE, faces);
  return faces.Extent();
}

bool CBody::MergeFaces(double tolerance, double angleTolerance, CTopoTrack* track) {
  const TopoDS_Shape& shape = m_shape->shape;
  // Written as negated comparisons so that a NaN tolerance is refused along with a negative one.
  if (shape.IsNull() || !(tolerance >= 0) || !(angleTolerance >= 0) || !std::isfinite(tolerance) ||
      !std::isfinite(angleTolerance))
    return false;
  return Guarded("CBody::MergeFaces", [&] {
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.SetLinearTolerance(tolerance);
    unify.SetAngularTolerance(angleTolerance);
    unify.Build();
    const TopoDS_Shape merged = unify.Shape();
    if (merged.IsNull()) return false;
    TopTools_IndexedMapOfShape oldFaces, newFaces;
    TopExp::MapShapes(shape, TopAbs_FACE, oldFaces);
    TopExp::MapShapes(merged, TopAbs_FACE, newFaces);
    if (newFaces.Extent() == oldFaces.Extent()) {
      // Nothing to merge: the body stays as it is.
      if (track) {
        std::vector<CTopoTrack::Origin> same(oldFaces.Extent());
        // Origins count from 0 and the map from 1: entry i speaks of oldFaces(i + 1), the face at
        // index i of GetFaces.
        for (int i = 0; i < oldFaces.Extent(); ++i) same[i] = {0, i};
        track->SetOrigins(std::move(same));
      }
      return true;
    }
    // The merge is known to produce invalid shapes in rare cases: keep it only
    // when it is as sound as the input and encloses the same volume.
    const double before = ShapeVolume(shape), after = ShapeVolume(merged);
    // The bound is relative above volume 1 and absolute below it: a volume of 1000 may drift by
    // 1e-6, one of 0.01 by 1e-9.
    if (std::fabs(after - before) > 1e-9 * std::max(1.0, std::fabs(before))) return false;
    CBrepBody probe;
    CBodyAccess::Set(probe, merged);
    // A body that already failed the structural check may still be merged; what is refused is
    // turning a sound one unsound.
    if (IsValid(kStructuralCheck) && !probe.IsValid(kStructuralCheck)) return false;
    if (track) {
      std::vector<CTopoTrack::Origin> origins(newFaces.Extent());
      const Handle(BRepTools_History) history = unify.History();
      for (int i = 1; i <= oldFaces.Extent(); ++i) {
        const TopoDS_Shape& face = oldFaces(i);
        // The first old face to claim a new one keeps it. If old faces 2 and 5 (counted from 1)
        // both became new face 3, origins[2] is {0, 1} from face 2, and face 5 leaves it alone.
        auto mark = [&](const TopoDS_Shape& image) {
          const int k = newFaces.FindIndex(image);
          if (k > 0 && origins[k - 1].operand < 0) origins[k - 1] = {0, i - 1};
        };
        // A face the merge left untouched is found in newFaces under itself; one that was replaced
        // gets index 0 there, which mark ignores, and is traced through Modified instead.
        if (history.IsNull() || !history->IsRemoved(face)) mark(face);
        if (!history.IsNull())
          for (const TopoDS_Shape& image : history->Modified(face)) mark(image);
      }
      track->SetOrigins(std::move(origins));
    }
    // Assigned last: shape refers to this very member, and the IsValid call above has to see the
    // old B-rep.
    m_shape->shape = merged;
    return true;
  });
}

std::vector<CRefPtr<CFace>> CBody::GetFaces() const {
  std::vector<CRefPtr<CFace>> result;
  if (m_shape->shape.IsNull()) return result;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(m_shape->shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) result.emplace_back(CFaceAccess::New(TopoDS::Face(faces(i))));
  return result;
}

std::vector<CRefPtr<CEdge>> CBody::GetEdges() const {
  std::vector<CRefPtr<CEdge>> result;
  if (m_shape->shape.IsNull()) return result;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(m_shape->shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    // Degenerated edges, such as those at the poles of a sphere, have no curve in space, so they
    // are left out and the result may be shorter than the map.
    if (!BRep_Tool::Degenerated(edge)) result.emplace_back(CEdgeAccess::New(edge));
  }
  return result;
}

}  // namespace kora
