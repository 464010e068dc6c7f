// The display data as separate vectors.
#include "display/DisplaySections.h"
#include "foundation/Compare.h"
#include "kora/body/Body.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"
#include "tova/DisplayData.h"
#include "tova/TovaMeshParamManager.h"

using kora::CBody;
using kora::CPolygon;
using kora::CVec3f;

namespace {

// Two outer loops side by side: the outline of each, the fill of the larger.
bool appendTwoOuterLoops(const kora::CMeshParameter& param, CPolygon* polygon, std::vector<CVec3f>* outline,
                         std::vector<CVec3f>* fill) {
  if (polygon->LoopCount() != 2) return false;
  kora::CLoop* first = polygon->GetLoop(0);
  kora::CLoop* second = polygon->GetLoop(1);
  // Any other pair, such as an outer loop with a hole, returns false before anything is appended,
  // so the caller can still draw the polygon the usual way.
  if (first->ClockSign() != 1 || second->ClockSign() != 1) return false;
  if (outline) {
    param.GetLines(first, 0, *outline);
    param.GetLines(second, 0, *outline);
  }
  if (fill) {
    // Any result but 1 selects the second loop, so loops whose areas count as equal fill the
    // second.
    const bool firstLarger =
        tova::detail::compareWithTolerance(first->Area(), second->Area(), kora::g_DistEpsilon) == 1;
    // PolygonToMesh takes a polygon, not a loop, so the chosen loop is put into a temporary one
    // that the reference pointer releases.
    const kora::CRefPtr<CPolygon> larger(new CPolygon());
    larger->AddLoop(firstLarger ? first : second);
    param.PolygonToMesh(larger.get(), 0, *fill);
  }
  return true;
}

}  // namespace

// Appends unindexed data to the vectors that are given; a null vector skips its part. The inputs
// are tested only for null, not with isDrawable as for the buffers.
void getDisplayDatas(CPolygon* polygon, CBody* body, std::vector<CVec3f>* outlineLines, std::vector<CVec3f>* fill,
                     std::vector<CVec3f>* bodyLines, std::vector<CVec3f>* trianglePoints,
                     std::vector<CVec3f>* triangleNormals, long long elementType) {
  (void)elementType;
  if (!polygon && !body) return;
  kora::CMeshParameter param = tova::detail::displayMeshParameter();
  // Needed before appendTwoOuterLoops, which uses param as it stands; appendPlanData makes this
  // adjustment itself.
  if (polygon) TovaMeshParamManager::getMeshParameter(param, polygon, tova::detail::kDisplayElementType);
  if (polygon && !appendTwoOuterLoops(param, polygon, outlineLines, fill)) {
    tova::detail::DisplayTargets plan;
    plan.outline = outlineLines;
    plan.fill = fill;
    // The interval from 0 to 0 puts outline and fill both at z = 0, the height that
    // appendTwoOuterLoops uses too.
    tova::detail::appendPlanData(param, polygon, polygon, kora::CInterval<double>(0, 0), plan);
  }
  tova::detail::DisplayTargets solid;
  solid.bodyLines = bodyLines;
  solid.trianglePoints = trianglePoints;
  solid.triangleNormals = triangleNormals;
  // Does nothing for a null body.
  tova::detail::appendBodyData(param, body, body, true, solid);
}

// Each index vector may be null on its own, which gives the plain form for that part alone.
void getDisplayDatasCompressed(CPolygon* polygon, CBody* body, std::vector<CVec3f>* outlineLines,
                               std::vector<unsigned int>* outlineIndices, std::vector<CVec3f>* fill,
                               std::vector<unsigned int>* fillIndices, std::vector<CVec3f>* bodyLines,
                               std::vector<unsigned int>* bodyLineIndices, std::vector<CVec3f>* trianglePoints,
                               std::vector<CVec3f>* triangleNormals, std::vector<unsigned int>* triangleIndices,
                               long long elementType, const kora::CInterval<double>* levels) {
  (void)elementType;
  if (!polygon && !body) return;
  tova::detail::DisplayTargets targets;
  targets.outline = outlineLines;
  targets.outlineIndices = outlineIndices;
  targets.fill = fill;
  targets.fillIndices = fillIndices;
  targets.bodyLines = bodyLines;
  targets.bodyLineIndices = bodyLineIndices;
  targets.trianglePoints = trianglePoints;
  targets.triangleNormals = triangleNormals;
  targets.triangleIndices = triangleIndices;
  kora::CMeshParameter param = tova::detail::displayMeshParameter();
  // With no levels given, a body from z = 0 to 3 puts the fill at −1 and the outline at 4.
  tova::detail::appendPlanData(param, polygon, polygon, tova::detail::displayLevels(levels, body, nullptr), targets);
  // Silhouette lines are added only when the body lines are not indexed.
  tova::detail::appendBodyData(param, body, body, !bodyLineIndices, targets);
  // Rewrites the three lists whole, including anything they held before the call.
  if (body && trianglePoints && triangleNormals && triangleIndices)
    tova::detail::compressMesh(*trianglePoints, *triangleNormals, *triangleIndices);
}
