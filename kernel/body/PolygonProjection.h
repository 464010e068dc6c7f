#pragma once
#include "kora/core/Export.h"
#include "kora/values/Coord3.h"
#include "kora/values/Vec3.h"

namespace kora {

class CPolygon;

// A planar polygon drawn in one frame's xy plane, carried along direction
// onto another frame's xy plane and given in that frame's coordinates: a new
// polygon, unreferenced. The map between the planes is affine, so lines stay
// lines and arcs become ellipses (arcs again where the map is a similarity);
// loops keep their orientation (outer loops counter-clockwise). Null for a
// null polygon, frames whose x and y axes are not orthonormal, or a
// direction parallel to either plane.
KORA_API CPolygon* OrientProjectPolygon(const CCoord3d& frame, const CPolygon* polygon, const CCoord3d& newFrame,
                                        const CVec3d& direction);

// The same along the new frame's normal (x × y).
KORA_API CPolygon* ProjectPolygon(const CCoord3d& frame, const CPolygon* polygon, const CCoord3d& newFrame);

}  // namespace kora
