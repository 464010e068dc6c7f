/*
 * Turns plan polygons and bodies into display lines and triangles by running the kernel's mesh
 * operations for the target vectors that are given. appendPlanData and appendBodyData first let
 * TovaMeshParamManager adjust the caller's param and then mesh with it, so param comes back
 * changed and carries over into the next call. It should start from displayMeshParameter, while
 * displayLevels supplies the plan heights and isDrawable tells beforehand whether an input is
 * usable.
 */
#include "display/DisplaySections.h"

#include <limits>

#include "kora/body/Body.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "tova/DisplayData.h"
#include "tova/TovaMeshParamManager.h"

using kora::CBody;
using kora::CMeshParameter;
using kora::CPolygon;
using kora::CVec3f;

namespace tova::detail {
namespace {

using kora::kPi;
// Silhouettes need no tolerance: they sit at fixed parameters.
constexpr double kSilhouetteDistance = std::numeric_limits<double>::max();
constexpr double kSilhouetteAngle = 1.0472;

// A polygon operation of the kernel in its plain or its indexed form.
using PlainPolygonForm = bool (CMeshParameter::*)(const CPolygon*, double, std::vector<CVec3f>&) const;
using IndexedPolygonForm = bool (CMeshParameter::*)(const CPolygon*, double, std::vector<CVec3f>&,
                                                    std::vector<unsigned>&) const;

// Runs one polygon operation in the form that the index vector selects; a null polygon or point
// vector skips it.
void polygonData(const CMeshParameter& param, PlainPolygonForm plain, IndexedPolygonForm indexed,
                 const CPolygon* polygon, double z, std::vector<CVec3f>* points, std::vector<unsigned>* indices) {
  if (!polygon || !points) return;
  if (indices)
    (param.*indexed)(polygon, z, *points, *indices);
  else
    (param.*plain)(polygon, z, *points);
}

}  // namespace

CMeshParameter displayMeshParameter() { return CMeshParameter(50, kPi / 9, CMeshParameter::kAbsolute); }

bool isDrawable(const CPolygon* polygon) {
  return polygon && !polygon->IsEmpty() && polygon->IsValid(CPolygon::kStandardChecks);
}

bool isDrawable(const CBody* body) { return body && !body->IsEmpty() && body->IsValid(CBody::kDefaultCheck); }

kora::CInterval<double> displayLevels(const kora::CInterval<double>* levels, const CBody* first,
                                      const CBody* second) {
  if (levels) return {levels->lo - 1, levels->hi + 1};
  for (const CBody* body : {first, second}) {
    if (!body) continue;
    const kora::CBox3d box = body->Box();
    // The first valid box wins and the boxes are not merged: a first body from 0 to 3 gives −1 to
    // 4 however far the second reaches.
    if (box.IsValid()) return {box.min.z - 1, box.max.z + 1};
  }
  return {-1, 1};
}

void appendPlanData(CMeshParameter& param, const CPolygon* linesPolygon, const CPolygon* meshPolygon,
                    const kora::CInterval<double>& levels, const DisplayTargets& targets) {
  if (!linesPolygon && !meshPolygon) return;
  TovaMeshParamManager::getMeshParameter(param, linesPolygon, kDisplayElementType);
  // The same name is passed twice, and the two parameter types pick its plain and its indexed
  // overload.
  polygonData(param, &CMeshParameter::PolygonToLines, &CMeshParameter::PolygonToLines, linesPolygon, levels.hi,
              targets.outline, targets.outlineIndices);
  polygonData(param, &CMeshParameter::PolygonToMesh, &CMeshParameter::PolygonToMesh, meshPolygon, levels.lo,
              targets.fill, targets.fillIndices);
}

void appendBodyData(CMeshParameter& param, const CBody* linesBody, const CBody* meshBody, bool silhouettes,
                    const DisplayTargets& targets) {
  if (!linesBody && !meshBody) return;
  TovaMeshParamManager::getMeshParameter(param, linesBody, kDisplayElementType);
  if (linesBody && targets.bodyLines) {
    if (targets.bodyLineIndices)
      param.GetLines(linesBody, 0, 0, *targets.bodyLines, *targets.bodyLineIndices);
    else
      param.GetLines(linesBody, 0, 0, *targets.bodyLines);
  }
  // Points and normals come from one kernel call, so leaving out either vector skips the
  // triangles.
  if (meshBody && targets.trianglePoints && targets.triangleNormals) {
    if (targets.triangleIndices)
      param.GetMesh(meshBody, 0, *targets.trianglePoints, *targets.triangleNormals, *targets.triangleIndices);
    else
      param.GetMesh(meshBody, 0, *targets.trianglePoints, *targets.triangleNormals);
  }
  // Must stay last, because it replaces the tolerances that GetLines and GetMesh above work with.
  // They remain in the caller's param afterwards, so a later mesh call needs them set again.
  if (silhouettes && linesBody && targets.bodyLines && linesBody->Type() == CBody::kExtrudedBody) {
    param.SetDistanceTolerance(kSilhouetteDistance);
    param.SetAngleTolerance(kSilhouetteAngle);
    appendSilhouetteLines(linesBody, *targets.bodyLines, targets.bodyLineIndices);
  }
}

}  // namespace tova::detail

// Overwrites whatever param held, then adjusts it for the body as appendBodyData does.
void getDisplayMeshParameter(CMeshParameter& param, const CBody* body) {
  param = tova::detail::displayMeshParameter();
  TovaMeshParamManager::getMeshParameter(param, body, tova::detail::kDisplayElementType);
}
