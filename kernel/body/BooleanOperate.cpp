/*
 * Runs Open CASCADE Booleans on two bodies and wraps the outcome as a new body. The public body
 * operations differ just in the Op they hand to Run, which checks the operands, builds the
 * algorithm, filters solids, traces face origins, merges faces and checks the result, in that
 * order. Origins are first traced on the unmerged shape and then composed with the merge's own
 * track, so that they follow the faces of the returned body. One distance epsilon feeds the fuzzy
 * value, the face merge and the curve-polygon query.
 */
#include "kora/body/BooleanOperate.h"

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>
#include <memory>

#include "kora/body/Body.h"
#include "kora/body/TopoTrack.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Guard.h"

namespace kora {

CBooleanOperate::CBooleanOperate(bool checkOperands, bool checkResult, bool mergeFaces, bool solidsOnly)
    : m_checkOperands(checkOperands), m_checkResult(checkResult), m_mergeFaces(mergeFaces), m_solidsOnly(solidsOnly) {}

// NaN fails the first comparison and infinity the second, so passing 0 reads the current value
// without changing it.
double CBooleanOperate::SetDistEpsilon(double epsilon) {
  const double previous = m_epsilon;
  if (epsilon > 0 && std::isfinite(epsilon)) m_epsilon = epsilon;
  return previous;
}

CBody* CBooleanOperate::Unite(const CBody* a, const CBody* b, CTopoTrack* track) const {
  return Run(Op::kUnite, a, b, track);
}
// Operand order matters here: a is the body that is cut and b is the tool taken away from it.
CBody* CBooleanOperate::Subtract(const CBody* a, const CBody* b, CTopoTrack* track) const {
  return Run(Op::kSubtract, a, b, track);
}
CBody* CBooleanOperate::Intersect(const CBody* a, const CBody* b, CTopoTrack* track) const {
  return Run(Op::kIntersect, a, b, track);
}

int CBooleanOperate::Intersect(const CCurve2d* curve, const CPolygon* polygon,
                               std::vector<CurvePolygonInt>& records) const {
  return IntersectCurvePolygon(curve, polygon, records, m_epsilon);
}

namespace {

// The solids of the shape: the one solid itself, or a compound of them.
TopoDS_Shape SolidsOf(const TopoDS_Shape& shape) {
  TopExp_Explorer it(shape, TopAbs_SOLID);
  if (it.More()) {
    const TopoDS_Shape first = it.Current();
    it.Next();
    if (!it.More()) return first;
  }
  // Reached with no solid or with several. With none the compound is empty but not null, so Run
  // still makes an empty body of it instead of reporting failure.
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (TopExp_Explorer all(shape, TopAbs_SOLID); all.More(); all.Next()) builder.Add(compound, all.Current());
  return compound;
}

// Gives one origin per result face, in the order of the face map. The map compares shapes without
// their orientation, so a tool face that a subtraction turns round is still found.
std::vector<CTopoTrack::Origin> TraceFaces(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a,
                                           const TopoDS_Shape& b, const TopoDS_Shape& result) {
  TopTools_IndexedMapOfShape resultFaces;
  TopExp::MapShapes(result, TopAbs_FACE, resultFaces);
  std::vector<CTopoTrack::Origin> origins(resultFaces.Extent());
  const TopoDS_Shape operands[2] = {a, b};
  for (int operand = 0; operand < 2; ++operand) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(operands[operand], TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      auto mark = [&](const TopoDS_Shape& image) {
        const int k = resultFaces.FindIndex(image);
        // FindIndex is 1-based and gives 0 for a face that is not in the result, while origins
        // count from 0. An entry is written while its operand is still negative, so the first
        // claim wins and a face common to both operands goes to operand 0.
        if (k > 0 && origins[k - 1].operand < 0) origins[k - 1] = {operand, i - 1};
      };
      // A face the operation left alone is in the result itself and is not listed by Modified, so
      // the face is tried as well as its images.
      mark(faces(i));
      for (const TopoDS_Shape& image : op.Modified(faces(i))) mark(image);
    }
  }
  return origins;
}

}  // namespace

CBody* CBooleanOperate::Run(Op op, const CBody* a, const CBody* b, CTopoTrack* track) const {
  const char* const name = op == Op::kUnite      ? "CBooleanOperate::Unite"
                           : op == Op::kSubtract ? "CBooleanOperate::Subtract"
                                                 : "CBooleanOperate::Intersect";
  if (!a || !b) {
    ReportError(name, "null operand");
    return nullptr;
  }
  if (m_checkOperands && (!a->IsValid(CBody::kStructuralCheck) || !b->IsValid(CBody::kStructuralCheck))) {
    ReportError(name, "an operand fails the structural check");
    return nullptr;
  }
  const TopoDS_Shape& sa = CBodyAccess::Get(*a);
  const TopoDS_Shape& sb = CBodyAccess::Get(*b);
  if (sa.IsNull() || sb.IsNull()) {
    ReportError(name, "an operand has no shape");
    return nullptr;
  }
  // Filled inside the guarded block, because tracing needs the algorithm object, which does not
  // outlive that block.
  std::vector<CTopoTrack::Origin> origins;
  const TopoDS_Shape shape = Guarded(name, [&] {
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
    switch (op) {
      case Op::kUnite: algo = std::make_unique<BRepAlgoAPI_Fuse>(); break;
      case Op::kSubtract: algo = std::make_unique<BRepAlgoAPI_Cut>(); break;
      case Op::kIntersect: algo = std::make_unique<BRepAlgoAPI_Common>(); break;
    }
    TopTools_ListOfShape arguments, tools;
    arguments.Append(sa);
    tools.Append(sb);
    algo->SetArguments(arguments);
    algo->SetTools(tools);
    algo->SetFuzzyValue(m_epsilon);
    // The shapes belong to const bodies, so the algorithm must work without altering them, for
    // instance their tolerances.
    algo->SetNonDestructive(true);
    algo->SetRunParallel(false);
    algo->Build();
    if (!algo->IsDone() || algo->HasErrors()) {
      ReportError(name, "the Open CASCADE Boolean did not finish");
      return TopoDS_Shape();
    }
    TopoDS_Shape result = algo->Shape();
    if (m_solidsOnly) result = SolidsOf(result);
    // Traced after the solids filter, so the indices refer to the faces that are kept.
    if (track) origins = TraceFaces(*algo, sa, sb, result);
    return result;
  });
  if (shape.IsNull()) return nullptr;
  CBody* body = NewBrepBody(shape);
  if (m_mergeFaces && !body->IsEmpty()) {
    CTopoTrack merge;
    if (body->MergeFaces(m_epsilon, g_AngleEpsilon, track ? &merge : nullptr) && track) {
      // Merging renumbers the faces, so each merged face looks up its earlier face: if merged face
      // 2 came from face 5 and origins[5] is {1, 3}, composed[2] becomes {1, 3}. A face without a
      // known predecessor keeps the default origin.
      std::vector<CTopoTrack::Origin> composed(merge.FaceCount());
      for (int i = 0; i < merge.FaceCount(); ++i) {
        const int before = merge.GetOrigin(i).face;
        if (before >= 0 && before < static_cast<int>(origins.size())) composed[i] = origins[before];
      }
      origins = std::move(composed);
    }
  }
  // An empty body is checked with flags 0, since the structural check refuses empty bodies and an
  // empty intersection is a valid answer.
  if (m_checkResult && !body->IsValid(body->IsEmpty() ? 0 : CBody::kStructuralCheck)) {
    ReportError(name, "the result fails the structural check");
    delete body;
    return nullptr;
  }
  // The caller's track is written just on success; the failure returns above leave it as it was.
  if (track) track->SetOrigins(std::move(origins));
  return body;
}

}  // namespace kora
