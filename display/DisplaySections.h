#pragma once
// What the display functions share: the tolerances they start from, the
// levels, the usable-input test, and the kernel calls that fill whichever
// of the vectors a caller gives.
#include <vector>

#include "kora/body/MeshParameter.h"
#include "kora/values/Interval.h"
#include "kora/values/Vec3.h"

namespace kora {
class CBody;
class CPolygon;
}  // namespace kora

namespace tova::detail {

// Where the kernel's results go; any pointer may be null, an index vector
// selects the indexed form.
struct DisplayTargets {
  std::vector<kora::CVec3f>* outline = nullptr;
  std::vector<unsigned>* outlineIndices = nullptr;
  std::vector<kora::CVec3f>* fill = nullptr;
  std::vector<unsigned>* fillIndices = nullptr;
  std::vector<kora::CVec3f>* bodyLines = nullptr;
  std::vector<unsigned>* bodyLineIndices = nullptr;
  std::vector<kora::CVec3f>* trianglePoints = nullptr;
  std::vector<kora::CVec3f>* triangleNormals = nullptr;
  std::vector<unsigned>* triangleIndices = nullptr;
};

// The display rows are always the "Default" ones.
constexpr long long kDisplayElementType = -1;

// Distance 50, angle π/9, absolute: the tolerances before the manager
// adjusts them to an element.
kora::CMeshParameter displayMeshParameter();

// Not null, not empty and passing the library's checks.
bool isDrawable(const kora::CPolygon* polygon);
bool isDrawable(const kora::CBody* body);

// The bottom (lo) and top (hi) levels: levels widened by 1, else the z range
// of the first body that has a box widened by 1, else −1 and +1.
kora::CInterval<double> displayLevels(const kora::CInterval<double>* levels, const kora::CBody* first,
                                      const kora::CBody* second);

// The outline of linesPolygon at the top level and the fill of meshPolygon
// at the bottom level, at tolerances the manager gives for linesPolygon.
void appendPlanData(kora::CMeshParameter& param, const kora::CPolygon* linesPolygon,
                    const kora::CPolygon* meshPolygon, const kora::CInterval<double>& levels,
                    const DisplayTargets& targets);
// The lines of linesBody and the triangles of meshBody, at tolerances the
// manager gives for linesBody; then, when silhouettes is set, an extruded
// linesBody's silhouette lines.
void appendBodyData(kora::CMeshParameter& param, const kora::CBody* linesBody, const kora::CBody* meshBody,
                    bool silhouettes, const DisplayTargets& targets);
void appendSilhouetteLines(const kora::CBody* body, std::vector<kora::CVec3f>& lines, std::vector<unsigned>* indices);

// Replaces positions and normals by their distinct values (exact float
// equality) and each index by (normal number << 16) | position number.
// False, and nothing changed, for an empty index list, more than 65535
// positions or normals, or an index outside either list.
bool compressMesh(std::vector<kora::CVec3f>& positions, std::vector<kora::CVec3f>& normals,
                  std::vector<unsigned>& indices);

}  // namespace tova::detail
